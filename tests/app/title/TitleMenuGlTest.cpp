// The title menu on the real screen stack with the demo data's layout, as the pointer meets it.
#include "app/title/CTitleMainDialog.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

// A button's own text pane is its hover text, hidden when the pointer leaves it; the demo menu's labels sit
// one pane further down, so they stay whatever the pointer did.
TEST(TitleMenuGlTest, TheDemoMenuKeepsItsLabelsAfterThePointerLeavesAButton) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CTitleMainDialog menu(false);
    ASSERT_TRUE(menu.Open());
    menu.RestartAnimation();
    while (!menu.StepAnimation()) {
    }
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(ui.PaneCentre(CTitleMainDialog::kSlot, "BTN_TITLE_MENU_02", &x, &y));
    // Over the Editor button (a click on it), then away from every button.
    ui.ClickAt(x, y);
    for (int i = 0; i < 4; ++i) {
        ui.Frame();
        menu.Poll(true);
    }
    ui.ClickAt(8, 8);
    for (int i = 0; i < 4; ++i) {
        ui.Frame();
        menu.Poll(true);
    }
    for (const char* label : {"BTN_TITLE_MENU_00_TXT", "BTN_TITLE_MENU_01_TXT", "BTN_TITLE_MENU_02_TXT",
                              "BTN_TITLE_MENU_03_TXT"})
        EXPECT_TRUE(ui.IsPaneVisible(CTitleMainDialog::kSlot, label)) << label;
    menu.CloseImmediately();
}

}  // namespace
