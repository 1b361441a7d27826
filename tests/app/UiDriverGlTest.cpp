// Dialogs of the UI framework on the real screen stack, driven through SDL's event queue by the headless
// UI driver: the plain question window of slot 92 (STRATEGIST_HELP) with its OK and Cancel buttons.
#include "app/LayoutSlots.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace orvik_plume;

constexpr int32_t kSlot = LAYOUT_STRATEGIST_HELP;

// The message is set in OnInitDialog, so reading it back from a frame of the running dialog shows
// that the set-up ran and reached the layout's pane.
class SampleDialog : public CDialog {
public:
    SampleDialog() : CDialog(kSlot, 0) {}
    bool OnInitDialog() override {
        // When the base class fails, its false is passed on before any pane is touched.
        if (!CDialog::OnInitDialog())
            return false;
        SetPaneText("TEXT_MESSAGE", "Save the scenario?");
        return true;
    }
};

TEST(UiDriverGlTest, ClicksReachDialogButtonsThroughSdlEvents) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    struct Case {
        const char* pane;
        int result;
        int sound;
    };
    const Case cases[] = {{"BTN_OK", IDOK, kSeDecide}, {"BTN_CANCEL", IDCANCEL, kSeCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        ui.sound.effects.clear();
        bool seen = false;
        // DoModal does not return until the dialog ends, so the checks and the click have to come
        // from this hook.
        ui.onFrame = [&](int frame) {
            if (frame > 200)
                ADD_FAILURE() << "the click did not end the dialog";
            // ADD_FAILURE only records the failure and carries on; the throw is what gets the test
            // out of DoModal.
            if (frame > 200)
                ThrowUserException();
            if (seen)
                return;
            // Set before the checks, so a failed ASSERT_TRUE, which leaves only the lambda, does
            // not make the next frame click again.
            seen = true;
            EXPECT_TRUE(ui.IsLayoutVisible(kSlot));
            EXPECT_TRUE(ui.IsPaneVisible(kSlot, c.pane));
            EXPECT_EQ(ui.PaneText(kSlot, "TEXT_MESSAGE"), "Save the scenario?");
            EXPECT_EQ(GetOpenModalCount(), 1);
            ASSERT_TRUE(ui.ClickPane(kSlot, c.pane));
        };
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Has to be an ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(ui.sound.effects.empty());
        EXPECT_EQ(ui.sound.effects.back(), c.sound);
        EXPECT_FALSE(ui.IsLayoutVisible(kSlot));
        EXPECT_EQ(GetOpenModalCount(), 0);
    }
}

TEST(UiDriverGlTest, RightClickCancelsAndUnwindingKeepsTheCount) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.onFrame = [&](int frame) {
        if (frame == 1)
            ui.RightClickAt(640, 360);
        if (frame > 200) {
            ADD_FAILURE() << "the right click did not end the dialog";
            ThrowUserException();
        }
    };
    {
        SampleDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // This hook sends no input, so the exception thrown on frame 3 is what ends the dialog.
    ui.onFrame = [](int frame) {
        if (frame > 2)
            ThrowUserException();
    };
    // The exception is thrown as a pointer, so the expected type must be the pointer type too.
    EXPECT_THROW(
        {
            SampleDialog dialog;
            dialog.DoModal();
        },
        CUserException*);
    // The modal count has to drop even though DoModal was left by unwinding and not by a normal
    // return.
    EXPECT_EQ(GetOpenModalCount(), 0);
    EXPECT_TRUE(ui.IsLayoutVisible(kSlot)) << "an unwound dialog's slot stays until a screen takes it over";
}

}  // namespace
