// The generals sub-menu as a user meets it on the demo scenario: Delete opens the check list of the
// scenario's generals; a ticked general, Decide and Yes delete him (the notice tells it) and the list comes
// again; Back from it returns to the sub-menu, whose buttons follow the new count.
#include "app/screen/LayoutSlots.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "editor/EditorScreenFixture.h"
#include "editor/kit/EditorIds.h"
#include "editor/scenario/CEditScenarioMenuView.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

namespace {

class GeneralMenuGl : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        ASSERT_NO_FATAL_FAILURE(LoadDemoScenario());
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        StopScreens();
    }
    void Run(CEditScenarioMenuView& view, int frames) {
        for (int i = 0; i < frames; ++i) {
            ui.Frame();
            view.OnFrame();
        }
    }

    editor_test::CStubEditorData data;
    CScenarioEditSession session{data};
    SEditorContext context{ui.Screens(), session, nullptr};
};

}  // namespace

TEST_F(GeneralMenuGl, DeleteTicksAGeneralAsksAndDeletesHimUntilTheListIsLeft) {
    const uint32_t before = CountScenarioGenerals();
    ASSERT_GT(before, 2u);
    CEditScenarioMenuView view(context);
    view.OnActivateView(true);
    Run(view, 6);
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditScenarioMenu, "BTN_MENU_BUSHO"));
    Run(view, 8);
    ASSERT_EQ(view.GetState(), 1) << "the generals sub-menu";
    ASSERT_TRUE(view.GeneralMenu().IsButtonEnabled(2));

    // In the list: a row, Decide; yes to every question; the notice clicked away; then Back.
    int listShown = 0;
    int questions = 0;
    int notices = 0;
    bool wasList = false;
    bool wasNotice = false;
    int step = 0;
    ui.onFrame = [&](int frame) {
        if (frame > 3000) {
            ADD_FAILURE() << "the delete never ended";
            orvik_plume::ThrowUserException();
        }
        // The notice closes by itself: it is counted whenever it comes.
        const bool notice = ui.IsLayoutVisible(CCommonNotifyMessageDialog::kSlot);
        notices += notice && !wasNotice ? 1 : 0;
        wasNotice = notice;
        if (ui.InputPending() || frame % 15 != 0)
            return;
        const bool list = ui.IsLayoutVisible(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX);
        if (list && !wasList)
            ++listShown;
        wasList = list;
        if (ui.IsLayoutVisible(CCommonYesNoSafeDialog::kSlot)) {
            ++questions;
            ui.ClickPane(CCommonYesNoSafeDialog::kSlot, "BTN_YES");
        } else if (notice) {
            ui.ClickAt(8, 8);
        } else if (list && frame > 60) {
            static constexpr const char* kPanes[] = {"NLIST_ROW_000_CELLS", "BTN_DECIDE", "BTN_CANCEL"};
            ui.ClickPane(LAYOUT_EDIT_BUSHOU_LIST_CHKBOX, kPanes[listShown >= 2 ? 2 : step]);
            step = std::min(step + 1, 1);
        }
    };
    ASSERT_TRUE(ui.ClickPane(editor_ids::kSlotEditMenu2, "BTN_MENU_001"));
    Run(view, 4);
    ui.onFrame = nullptr;

    EXPECT_EQ(CountScenarioGenerals(), before - 1) << "one general deleted";
    EXPECT_GE(questions, 1) << "Decide asks first";
    EXPECT_EQ(notices, 1) << "the notice tells the number deleted";
    EXPECT_EQ(listShown, 2) << "the list comes again after the delete";
    EXPECT_EQ(view.GetState(), 1) << "back in the sub-menu";
    view.OnActivateView(false);
}
