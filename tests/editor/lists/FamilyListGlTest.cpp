// The family list as a user meets it: the general editor's picker returns the family of the clicked row,
// also after a header click reordered the rows (the first click on the name column turns the order round),
// and offers nothing but the rows and cancel; the delete list marks rows, All marks them all, and the
// marked families are taken apart in the table, their generals left without a family; only rows with a
// family carry a tick box.
#include "app/screen/LayoutSlots.h"
#include "editor/EditorScreenFixture.h"
#include "editor/lists/CDlgEditFamilyList.h"
#include "editor/lists/CFamilyTable.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace orvik_plume;

// Runs the family list in its two uses over the same three families. The picker test runs it
// modally and acts from the frame callback, while the delete test opens it modeless and advances
// it by hand, answering its results as an owner would. In both, the families come from the general
// records, and what a click achieved is read back from the list, the family table or the panes.
// The sort state is the fixture's, so the test can see what a header click did to it.
class FamilyListGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        generals.resize(CFamilyTable::kGenerals);
        for (auto& g : generals)
            g.family = CFamilyTable::kNoFamily;
        // Three families: Cendry (3, 7, 12), Arlen (20, 21) and Bexa (40-43).
        const struct {
            int32_t head;
            const char* name;
            std::vector<int32_t> members;
        } families[] = {{3, "Cendry", {3, 7, 12}}, {20, "Arlen", {20, 21}}, {40, "Bexa", {40, 41, 42, 43}}};
        for (const auto& f : families)
            for (int32_t g : f.members) {
                // Only the head carries the family's name; a list that took the name from another
                // member would show "member".
                std::strcpy(generals[static_cast<size_t>(g)].name, g == f.head ? f.name : "member");
                // A family is identified by its head's general number, so 40, 41, 42 and 43 all
                // store 40.
                generals[static_cast<size_t>(g)].family = static_cast<uint16_t>(f.head);
            }
        for (int32_t id : {2375, 1942, 2095, 2493})
            ui.messages[id] = "m" + std::to_string(id);
    }
    void TearDown() override { StopScreens(); }

    std::vector<SGeneralData> generals;
    std::unique_ptr<CFamilyTable> table = std::make_unique<CFamilyTable>();
    SListSortState sort = kFamilyListSortStart;
};

TEST_F(FamilyListGlTest, ThePickerReturnsTheFamilyOfTheClickedRowAfterASort) {
    constexpr int32_t kSlot = LAYOUT_EDIT_FAMILY_LIST;
    CDlgEditFamilyList picker(*table, generals.data(), sort, false, true);
    std::vector<std::string> names;
    bool onlyRowsAndCancel = false;
    int step = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 900) {
            ADD_FAILURE() << "the picker never took the clicks";
            ThrowUserException();
        }
        if (ui.InputPending() || frame % 20 != 0 || frame < 60 || !ui.IsLayoutVisible(kSlot))
            return;
        // Decide must exist but be disabled, and Create must be hidden; this is read before any
        // click changes the list.
        if (step == 0) {
            const CDlgItemBase* decide = picker.GetDlgItem(0x10000002);
            onlyRowsAndCancel = decide != nullptr && !decide->IsWindowEnabled() && !ui.IsPaneVisible(kSlot, "BTN_CREATE");
            ui.ClickPane(kSlot, "NLIST_HEAD_00");
        } else if (step == 1) {
            // The names are read one step after the header click, when the rows have been redrawn
            // in their new order.
            for (const char* cell : {"NLIST_ROW_000_CELLS_0", "NLIST_ROW_001_CELLS_0", "NLIST_ROW_002_CELLS_0"})
                names.push_back(ui.PaneText(kSlot, cell));
            ui.ClickPane(kSlot, "NLIST_ROW_001_CELLS");
        }
        ++step;
    };
    EXPECT_EQ(picker.DoModal(), CDlgEditFamilyList::kListId);
    EXPECT_EQ(names, (std::vector<std::string>{"Cendry", "Bexa", "Arlen"})) << "reverse byte order first";
    EXPECT_TRUE(sort.reversed);
    // Row 1 is Bexa only after the sort. In the opening order by head (3, 20, 40) it would have
    // been Arlen, 20.
    EXPECT_EQ(picker.GetPickedFamily(), 40);
    EXPECT_TRUE(onlyRowsAndCancel);
    EXPECT_EQ(ui.PaneText(kSlot, "NLIST_ROW_001_CELLS_1"), "4") << "Bexa's family has four members";
}

TEST_F(FamilyListGlTest, TheDeleteListMarksRowsAndTakesTheMarkedFamiliesApart) {
    constexpr int32_t kSlot = LAYOUT_EDIT_FAMILY_LIST_MUL;
    // The table is filled from the records before the list is opened on it.
    table->Load(generals.data());
    CDlgEditFamilyList list(*table, generals.data(), sort, true, false);
    ASSERT_TRUE(list.Open());
    std::vector<int32_t> results;
    // Each round advances the list, answers its result and then runs a frame. A result of -1 means
    // nothing happened and is not recorded.
    const auto steps = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const int32_t result = list.StepModeless(true);
            if (result != -1)
                results.push_back(result);
            // The list only reports the button; the marks change because the caller toggles them
            // here.
            if (result == CDlgEditFamilyList::kResultCreateOrAll)
                list.ToggleAllMarks();
            ui.Frame();
        }
    };
    steps(5);
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_ALL_TXT"), "m1942");
    // Three families: only their rows carry a tick box.
    for (const char* box : {"TICKBOX_000", "TICKBOX_002"})
        EXPECT_TRUE(ui.IsPaneVisible(kSlot, box)) << box;
    for (const char* box : {"TICKBOX_003", "TICKBOX_009"})
        EXPECT_FALSE(ui.IsPaneVisible(kSlot, box)) << box << " lies on an empty row";
    // Without a header click the rows keep the order of the heads, so row 2 is Bexa.
    ui.ClickPane(kSlot, "NLIST_ROW_002_CELLS");
    // The click is only queued until frames are run, so the checks have to wait for these steps.
    steps(8);
    EXPECT_EQ(list.List().GetSelectedCount(), 1);
    EXPECT_TRUE(ui.IsPaneVisible(kSlot, "NLIST_ROW_002_MARK"));
    EXPECT_TRUE(list.GetDlgItem(0x10000002)->IsWindowEnabled()) << "Decide with a marked row";
    list.DeleteMarkedFamilies();
    EXPECT_EQ(list.List().GetItemCount(), 2);
    EXPECT_EQ(table->FindFamilySlotOfGeneral(42), -1) << "Bexa's family is gone";
    EXPECT_EQ(table->Work(40).family, CFamilyTable::kNoFamily) << "its head too is left without a family";
    // Arlen keeps slot 1, as the family taken out stood behind it.
    EXPECT_EQ(table->FindFamilySlotOfGeneral(21), 1);

    ui.ClickPane(kSlot, "BTN_ALL");
    steps(8);
    // One entry for the whole run: marking a row gave no result, only the All button did.
    EXPECT_EQ(results, (std::vector<int32_t>{CDlgEditFamilyList::kResultCreateOrAll}));
    EXPECT_TRUE(list.AllMarked());
    // The button's text follows the marks, going from message 1942 to 2375 once every row is
    // marked.
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_ALL_TXT"), "m2375");
    list.DeleteMarkedFamilies();
    EXPECT_FALSE(table->AnyFamily());
    // Rebuilds the list from the table, which now has no families left.
    list.Reset();
    EXPECT_TRUE(list.AllMarked()) << "an empty list counts as all marked";
    EXPECT_EQ(ui.PaneText(kSlot, "BTN_ALL_TXT"), "m2375");
    // All marked is not enough for Decide: with no rows there is nothing to decide on, so it stays
    // disabled.
    EXPECT_FALSE(list.GetDlgItem(0x10000002)->IsWindowEnabled());
    list.Close();
}

}  // namespace
