// The general pick lists as a user meets them: the check list ticks rows by click and by check-all (with
// and without a maximum) and ends on Decide; generals are ticked by source index even when they share a
// face; the tabs switch column groups and are remembered, a registered list opening on its own tabs.
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "editor/EditorScreenFixture.h"
#include "data/CEditWorkingData.h"
#include "editor/lists/CEditBushouSelectMulti.h"
#include "editor/lists/CEditBushouSelectNoNew.h"
#include "orvik_plume/CUserException.h"
#include "orvik_plume/TabButtons.h"
#include "engine/scl/CPaneBase.h"
#include "app/screen/CScreenManager.h"
#include "platform/files/ShiftJisText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvik_plume;

// Drives three kinds of general list through their dialogs and checks what was ticked, shown or
// returned. A test builds its list, hands InTurn the steps to take, then calls DoModal, which
// blocks while the frame callback plays those steps; values that have to be seen mid-run are
// captured into locals and compared afterwards. The records, tables and sort state belong to the
// fixture, and the sort state outlives a single dialog, which is how a later list sees the tab an
// earlier one left.
class BushouPickListsGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        // Named generals at 0-9 and 20, 21; 5 and 9 share a face, 20 and 21 have none.
        for (auto& r : records)
            r.country = 255;
        // Gives twelve listed generals, which is where the 12 in the count text and in the flag
        // vectors comes from. Rows 0-9 are generals 0-9, while rows 10 and 11 are generals 20 and
        // 21, so index and row differ only at the end.
        for (int32_t g : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 21}) {
            auto& r = records[static_cast<size_t>(g)];
            std::snprintf(r.name, sizeof r.name, "G%02d", static_cast<int>(g));
            // Intellect 10 + g makes a cell traceable to its general: general 1 shows 11.
            r.intellect = static_cast<uint8_t>(10 + g);
            r.faceId = g >= 20 ? 0xFFFF : static_cast<uint16_t>(100 + g);
        }
        // General 9 gives up its own 109 and takes 105, so a lookup by face could not tell it from
        // general 5.
        records[9].faceId = records[5].faceId;
        // Each message reads "m" and its number, so a pane's text shows which message was put
        // there.
        for (int32_t id : {2375, 1942, 1771, 2176, 2267, 2268, 2568})
            ui.messages[id] = "m" + std::to_string(id);
    }
    void TearDown() override { StopScreens(); }

    // Runs the steps one after another once the dialog is up (each after the input before it is done).
    void InTurn(int32_t slot, std::vector<std::function<void()>> steps) {
        // The callback owns copies of the steps and of its position, so both last after InTurn has
        // returned. The step list must not be empty, since the entry at next is read without a
        // check.
        ui.onFrame = [this, slot, steps, next = size_t{0}](int frame) mutable {
            if (frame > 1500) {
                ADD_FAILURE() << "the list never took the clicks";
                ThrowUserException();
            }
            // The first step comes at frame 80, the first multiple of 20 above 60, and later ones
            // only once the input before them has been taken.
            if (!ui.InputPending() && frame % 20 == 0 && frame > 60 && ui.IsLayoutVisible(slot)) {
                steps[next]();
                // next stops at the last entry, so that step is repeated for as long as the dialog
                // stays up. With two steps the order is 0, 1, 1, and so on; lists whose last click
                // must happen once therefore end with an empty step.
                next = std::min(next + 1, steps.size() - 1);
            }
        };
    }
    std::function<void()> Click(int32_t slot, const char* pane) {
        return [this, slot, pane] { ui.ClickPane(slot, pane); };
    }

    std::vector<SGeneralData> records = std::vector<SGeneralData>(kBushouListRecordCount);
    std::unique_ptr<SGameRecordTables> tables = std::make_unique<SGameRecordTables>();
    SListSortState sort = kGeneralListSortStart;
};

TEST_F(BushouPickListsGlTest, ClickedRowsAndCheckAllAreCheckedAndDecideEnds) {
    constexpr int32_t kSlot = LAYOUT_EDIT_BUSHOU_LIST_CHKBOX;
    CEditBushouSelectMulti select(records.data(), kBushouListRecordCount, tables.get(), false, sort, 999);
    // Kind 1 selects title message 2267 and explanation 2268, which are checked at the end.
    select.SetTitleKind(1);
    std::vector<int32_t> beforeCheckAll;
    std::string countAfterTwo;
    InTurn(kSlot, {Click(kSlot, "NLIST_ROW_000_CELLS"), Click(kSlot, "NLIST_ROW_002_CELLS"),
                   [&] {
                       // Read before check-all is clicked, as the text changes with every tick.
                       countAfterTwo = ui.PaneText(kSlot, "BUSHOU_NUM_TXT");
                       int32_t start = 0;
                       // The loop does not change start itself; it relies on GetNextSelectedIndex
                       // to move it on, and kNone ends the walk. With rows 0 and 2 ticked it
                       // collects 0, then 2.
                       for (uint16_t i = select.GetNextSelectedIndex(start); i != CEditBushouSelect::kNone;
                            i = select.GetNextSelectedIndex(start))
                           beforeCheckAll.push_back(i);
                       ui.ClickPane(kSlot, "BTN_CHKALL");
                   },
                   Click(kSlot, "BTN_DECIDE")});
    EXPECT_EQ(select.DoModal(), CEditBushouSelect::kDecideId);
    EXPECT_EQ(beforeCheckAll, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(countAfterTwo, "2/12");
    EXPECT_TRUE(select.AllChecked());
    EXPECT_EQ(select.GetCheckedFlags(), std::vector<uint8_t>(12, 1));
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_CHKALL_TXT"), "m2375");
    EXPECT_EQ(ui.PaneText(kSlot, "TITLE_TXT"), "m2267");
    EXPECT_EQ(ui.PaneText(kSlot, "EXPLAIN_TXT"), "m2268");
    EXPECT_TRUE(ui.IsPaneVisible(kSlot, "NLIST_ROW_001_MARK")) << "a checked row shows its mark";
}

TEST_F(BushouPickListsGlTest, CheckAllWithAMaximumKeepsTheFirstChecksAndGeneralsAreTickedByIndex) {
    constexpr int32_t kSlot = LAYOUT_EDIT_BUSHOU_LIST_CHKBOX;
    CEditBushouSelectMulti select(records.data(), kBushouListRecordCount, tables.get(), false, sort, 999);
    select.SetMaxChecks(3);
    std::vector<uint8_t> afterCheckAll;
    // Starts as true so that the expectation fails if the step never runs.
    bool faceTwinChecked = true;
    InTurn(kSlot, {[&] {
                       // General 9 shares general 5's face: ticking 9 ticks only 9's row.
                       select.SetIndexCheck(9, true);
                       faceTwinChecked = select.IsIndexChecked(5);
                       // With 9 already ticked only two of the three places are left, and they go
                       // to rows 0 and 1 in list order.
                       select.CheckAllRows(true);
                       afterCheckAll = select.GetCheckedFlags();
                       // Unticking 9 brings the count from three to two, so ticking 20 stays
                       // within the maximum.
                       select.SetIndexCheck(9, false);
                       select.SetIndexCheck(20, true);
                       ui.ClickPane(kSlot, "BTN_CANCEL");
                   },
                   [] {}});
    EXPECT_EQ(select.DoModal(), CEditBushouSelect::kCancelId);
    EXPECT_TRUE(select.IsCancelled());
    EXPECT_FALSE(faceTwinChecked);
    std::vector<uint8_t> expected(12, 0);
    // The flags go by row, and general 9 stands in row 9 because 0-9 are all named.
    expected[0] = expected[1] = expected[9] = 1;  // row 9 kept, rows 0 and 1 filled in
    EXPECT_EQ(afterCheckAll, expected);
    EXPECT_TRUE(select.IsIndexChecked(20)) << "a general without a face is ticked by index too";
    EXPECT_FALSE(select.IsIndexChecked(21));
}

TEST_F(BushouPickListsGlTest, TabsSwitchTheColumnsAndARegisteredListOpensOnItsOwnTabs) {
    constexpr int32_t kSlot = LAYOUT_EDIT_BUSHOU_LIST;
    {
        // The inner block destroys this list before the second one is built for the same layout
        // slot; only the sort state passes from one to the other.
        CEditBushouSelect select(records.data(), kBushouListRecordCount, tables.get(), false, false, sort, 999);
        std::string basicHeader;
        std::string basicCell;
        InTurn(kSlot, {[&] {
                           // Column place 3 exists on both tabs with different contents, so the
                           // text before the click and the text after it show the switch.
                           basicHeader = ui.PaneText(kSlot, "HEAD_LABEL_3");
                           basicCell = ui.PaneText(kSlot, "NLIST_ROW_001_CELLS_3");
                           ui.ClickPane(kSlot, "TAB_01");
                       },
                       Click(kSlot, "BTN_CANCEL")});
        EXPECT_EQ(select.DoModal(), CEditBushouSelect::kCancelId);
        // Pane texts are Shift-JIS, so they are converted before being compared with the UTF-8
        // literal.
        EXPECT_EQ(platform::ShiftJisToUtf8(basicHeader), "知力");
        EXPECT_EQ(basicCell, "11") << "general 1's intellect";
        EXPECT_EQ(select.GetTabId(), 0x10000003);
        EXPECT_EQ(sort.selectTab, 0x10000003) << "the tab is remembered";
        EXPECT_EQ(platform::ShiftJisToUtf8(ui.PaneText(kSlot, "HEAD_LABEL_3")), "義理");
        EXPECT_FALSE(ui.IsPaneVisible(kSlot, "BTN_MAKE_NEW")) << "no new generals asked for";
    }
    CEditBushouSelect registered(records.data(), kBushouListRecordCount, tables.get(), true, true, sort, 999);
    // The constructor alone has changed the tab here, before DoModal. The remembered 0x10000003
    // lies outside the registered list's range, so it is replaced by 0x10000005.
    EXPECT_EQ(sort.selectTab, 0x10000005) << "a registered list opens on its first tab";
    bool registeredTabsOnly = false;
    InTurn(kSlot, {[&] {
                       registeredTabsOnly = ui.IsPaneVisible(kSlot, "TAB_03") && ui.IsPaneVisible(kSlot, "TAB_04") &&
                                            !ui.IsPaneVisible(kSlot, "TAB_01");
                       ui.ClickPane(kSlot, "BTN_MAKE_NEW");
                   },
                   [] {}});
    EXPECT_EQ(registered.DoModal(), CEditBushouSelect::kMakeNewId);
    EXPECT_TRUE(registeredTabsOnly);
    EXPECT_TRUE(registered.IsNewRequested());
}

}  // namespace

namespace {

// The list without "new" over the working copy: the serving generals of an influence who govern no
// country; a click returns that working general.
TEST_F(BushouPickListsGlTest, TheNoNewPickerReturnsTheClickedWorkingGeneral) {
    constexpr int32_t kSlot = LAYOUT_EDIT_BUSHOU_LIST_NO_NEW;
    auto working = std::make_unique<CEditWorkingData>();
    working->Clear();
    auto& parts = working->Parts();
    // Everyone starts out with status 3, no influence and no country, which keeps them off the
    // list until the loop below picks out three.
    for (uint16_t i = 0; i < GENERAL_COUNT; ++i) {
        parts.generals[i].number = i;
        parts.generals[i].status = 3;
        parts.generals[i].influence = 255;
        parts.generals[i].country = 255;
    }
    for (uint8_t f = 0; f < INFLUENCE_COUNT; ++f)
        parts.influences[f].number = f;
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        parts.countries[c].number = c;
        parts.countries[c].owner = 255;
        parts.countries[c].governor = 0xFFFF;
    }
    // Generals 4, 8 and 9 serve influence 2 in country 6, so all three pass the influence filter.
    for (uint16_t g : {4, 8, 9}) {
        std::snprintf(parts.generals[g].name, sizeof parts.generals[g].name, "W%d", static_cast<int>(g));
        parts.generals[g].status = 0;
        parts.generals[g].influence = 2;
        parts.generals[g].country = 6;
    }
    parts.influences[2].ruler = 4;
    parts.countries[6].owner = 2;
    // As governor, general 4 drops out. That leaves 8 in row 0 and 9 in row 1.
    parts.countries[6].governor = 4;
    CEditBushouSelectNoNew picker(*working, records.data(), 300, sort);
    picker.Setup(4, 0, -1);
    picker.SetInfluenceFilter(2);
    picker.SetModeTexts(5);
    std::string firstName;
    std::vector<uint32_t> tabColours;
    // The name and colours are read before the click, because clicking a row ends this picker.
    InTurn(kSlot, {[&] {
                       firstName = ui.PaneText(kSlot, "NLIST_ROW_000_CELLS_1");
                       for (const char* tab : {"TAB_00", "TAB_01", "TAB_02"})
                           tabColours.push_back(ui.Screens().FindPane(kSlot, tab)->GetVertexColor(0));
                       ui.ClickPane(kSlot, "NLIST_ROW_001_CELLS");
                   },
                   [] {}});
    EXPECT_EQ(picker.DoModal(), CEditBushouSelectNoNew::kListId);
    EXPECT_EQ(firstName, "W8") << "the ruler governs his country and is not offered";
    // Stops the test here on null, as the next line dereferences the pointer.
    ASSERT_NE(picker.GetPickedWorking(), nullptr);
    EXPECT_EQ(picker.GetPickedWorking()->number, 9);
    EXPECT_EQ(picker.GetPickedValue(), 9);
    EXPECT_FALSE(picker.IsCancelled());
    // The tab whose columns are shown (the first) stands out from the others.
    EXPECT_EQ(tabColours, (std::vector<uint32_t>{kCurrentTabColour, 0xFF34404Cu, 0xFF34404Cu}));
}

}  // namespace
