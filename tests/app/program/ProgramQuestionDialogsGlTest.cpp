// The program's questions on the demo data: the close question is the game's own dialog on its slot, and
// the answer is the button the user clicks, with no desktop message box needed.
#include "app/program/CProgramQuestionDialogs.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramQuestionDialogsGlTest, TheCloseQuestionIsTheGamesOwnDialog) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    ui.messages = {{1985, "Yes"}, {1986, "No"}};
    CProgramQuestionDialogs dialogs;
    struct Case {
        int32_t slot;
        const char* button;
        int answer;
    };
    for (const Case& c : {Case{CCommonYesNoAppDialog::kAppSlot, "BTN_YES", ICommonDialogs::IDYES},
                          Case{CCommonYesNoAppDialog::kAppSlot, "BTN_NO", ICommonDialogs::IDNO},
                          Case{CCommonYesNoSafeDialog::kSlot, "BTN_YES", ICommonDialogs::IDYES}}) {
        bool shown = false;
        int sinceShown = 0;
        ui.onFrame = [&](int) {
            shown = shown || (ui.IsLayoutVisible(c.slot) && ui.IsPaneVisible(c.slot, c.button));
            // Clicked once it has faded in (again, should a click come too early).
            if (shown && ++sinceShown % 40 == 0 && !ui.InputPending())
                ui.ClickPane(c.slot, c.button);
            if (sinceShown > 400)
                orvik_plume::ThrowUserException();
        };
        const int answer = c.slot == CCommonYesNoAppDialog::kAppSlot ? dialogs.AskYesNoApp("Quit?")
                                                                      : dialogs.AskYesNoSafe("Go on?", 33);
        EXPECT_TRUE(shown) << c.slot;
        EXPECT_EQ(answer, c.answer) << c.slot << " " << c.button;
        ui.onFrame = nullptr;
    }
}

}  // namespace
