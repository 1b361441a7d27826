// The new-general view's check lists as a user meets them: several registered generals deleted at once
// (the others stay, the store is written), and the checked generals' birth years shifted by the years the
// reference general is moved on the keypad, kept within 1..9,999.
#include "app/screen/LayoutSlots.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/ScenarioEditing.h"
#include "editor/EditorScreenFixture.h"
#include "editor/generals/CEditNewBushouEntryView.h"
#include "editor/generals/RegisteredGenerals.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using namespace orvik_plume;

constexpr int32_t kChecks = LAYOUT_EDIT_BUSHOU_LIST_CHKBOX;

class NewGeneralEntryGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        // The registered lists take rows for all 9,999 slots from the game heap.
        ASSERT_NO_FATAL_FAILURE(StartScreens(size_t{48} << 20));
        GetRegisteredGeneralStore().ResetGenerals();
        for (uint32_t slot = 0; slot < REGISTERED_GENERAL_SLOTS; ++slot)
            SetRegisteredGeneralUsed(slot, false);
        const uint16_t births[] = {200, 205, 9995};
        for (uint32_t slot = 0; slot < 3; ++slot) {
            SGeneralData g;
            ClearGeneralRecord(g);
            std::snprintf(g.name, sizeof g.name, "G%u", static_cast<unsigned>(slot));
            std::snprintf(g.reading, sizeof g.reading, "ABC");
            g.faceId = static_cast<uint16_t>(slot);
            g.birthYear = births[slot];
            g.lifespan = 60;
            ASSERT_TRUE(SetRegisteredGeneral(slot, g));
            SetRegisteredGeneralUsed(slot, true);
        }
        CountRegisteredGenerals(false);
    }
    void TearDown() override { StopScreens(); }

    // Runs the view, clicking the panes in turn each once its slot shows it, until all are clicked and the
    // view's menu is back.
    void RunClicks(std::vector<std::pair<int32_t, const char*>> panes) {
        CEditNewBushouEntryView view(context);
        view.OnActivateView(true);
        size_t next = 0;
        ui.onFrame = [&](int frame) {
            if (frame > 1500) {
                ADD_FAILURE() << "the view never took click " << next;
                ThrowUserException();
            }
            if (next >= panes.size() || ui.InputPending() || frame % 15 != 0)
                return;
            if (ui.IsLayoutVisible(panes[next].first) && ui.ClickPane(panes[next].first, panes[next].second))
                ++next;
        };
        for (int i = 0; i < 3000 && (next < panes.size() || i % 100 != 99); ++i) {
            ui.Frame();
            view.OnFrame();
            if (next >= panes.size() && ui.IsLayoutVisible(LAYOUT_EDIT_MENU2) && !ui.InputPending())
                break;
        }
        ui.onFrame = nullptr;
        EXPECT_EQ(next, panes.size());
        view.OnActivateView(false);
    }

    editor_test::CountingEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

TEST_F(NewGeneralEntryGlTest, SeveralCheckedGeneralsAreDeletedAtOnce) {
    RunClicks({{LAYOUT_EDIT_MENU2, "BTN_MENU_001"},
               {kChecks, "NLIST_ROW_000_CELLS"},
               {kChecks, "NLIST_ROW_002_CELLS"},
               {kChecks, "BTN_DECIDE"},
               {CCommonYesNoSafeDialog::kSlot, "BTN_YES"},
               {kChecks, "BTN_CANCEL"}});
    const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
    EXPECT_TRUE(IsGeneralEmpty(list[0]));
    EXPECT_STREQ(list[1].name, "G1");
    EXPECT_TRUE(IsGeneralEmpty(list[2]));
    EXPECT_EQ(CountRegisteredGenerals(false), 1);
    EXPECT_EQ(data.writes, 1);
}

TEST_F(NewGeneralEntryGlTest, CheckedBirthYearsShiftWithTheReferenceGeneral) {
    using commands::CDlgNumKeyboard;
    RunClicks({{LAYOUT_EDIT_MENU2, "BTN_MENU_002"},
               {kChecks, "NLIST_ROW_001_CELLS"},
               {kChecks, "NLIST_ROW_002_CELLS"},
               {kChecks, "BTN_DECIDE"},
               // The reference: general 1, born in 205, moved to 215.
               {LAYOUT_EDIT_BUSHOU_LIST, "NLIST_ROW_000_CELLS"},
               {CDlgNumKeyboard::kSlot, "BTN_NUM2"},
               {CDlgNumKeyboard::kSlot, "BTN_NUM1"},
               {CDlgNumKeyboard::kSlot, "BTN_NUM5"},
               {CDlgNumKeyboard::kSlot, "BTN_OK"},
               {CCommonYesNoSafeDialog::kSlot, "BTN_YES"}});
    const std::vector<SGeneralData> list = LoadRegisteredGeneralsToList();
    EXPECT_EQ(list[0].birthYear, 200) << "an unchecked general stays";
    EXPECT_EQ(list[1].birthYear, 215);
    EXPECT_EQ(list[2].birthYear, 9999) << "kept within 9,999";
    EXPECT_EQ(data.writes, 1);
}

}  // namespace
