// The number keypad on the demo layout, clicked as a user does: a value below the minimum shows and OK stays
// shut, the maximum button fills the bound in, OK ends with it.
#include "app/PresentedFrame.h"
#include "commands/keypad/CDlgNumKeyboard.h"
#include "e2e/FramePng.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(NumKeyboardGl, OkIsShutOutOfRangeAndTheMaximumButtonFillsTheBoundIn) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    commands::CDlgNumKeyboard keypad("", 100, 500, 0);
    std::string afterSeven;
    std::string afterMaximum;
    ui.onFrame = [&](int frame) {
        if (frame == 2)
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_NUM7");
        if (frame == 8) {
            afterSeven = ui.PaneText(commands::CDlgNumKeyboard::kSlot, "COUNT_TXT");
            // Out of range: OK does nothing.
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
        }
        if (frame == 14) {
            if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr)
                test_support::WriteFramePng("numkeyboard", test_support::ReadPresentedFrame(ui.Screens(), [] {}, 2000), 1280, 720);
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_MAX");
        }
        if (frame == 20) {
            afterMaximum = ui.PaneText(commands::CDlgNumKeyboard::kSlot, "COUNT_TXT");
            ui.ClickPane(commands::CDlgNumKeyboard::kSlot, "BTN_OK");
        }
        if (frame > 200)
            orvik_plume::ThrowUserException();
    };
    EXPECT_EQ(keypad.DoModal(), orvik_plume::IDOK);
    EXPECT_EQ(afterSeven, "7");
    EXPECT_EQ(afterMaximum, "500");
    EXPECT_EQ(keypad.GetValue(), 500u);
}

}  // namespace
