// The pop-up choice menu as a user meets it: a general's status menu shows its five labels, a click on the
// third button ends with IDOK and position 2, a disabled button takes no click, and a right click picks
// nothing. Each kind's background takes its size pane's size, and the window's frame shows only where that
// background fills the window.
#include "editor/EditorScreenFixture.h"
#include "editor/menus/CDlgEditVersatileMenu.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

namespace {

using namespace orvik_plume;

class VersatileMenuGlTest : public editor_test::EditorScreenFixture {
protected:
    void SetUp() override {
        StartScreens();
        for (int32_t id : {2555, 2556, 2391, 2557, 2558, 2399, 2402, 2412, 2413})
            ui.messages[id] = "m" + std::to_string(id);
    }
    void TearDown() override { StopScreens(); }
    void InTurn(std::vector<std::function<void()>> steps) {
        ui.onFrame = [this, steps, next = size_t{0}](int frame) mutable {
            if (frame > 900) {
                ADD_FAILURE() << "the menu never took the clicks";
                ThrowUserException();
            }
            if (!ui.InputPending() && frame % 20 == 0 && frame > 60 && ui.IsLayoutVisible(kSlot)) {
                steps[next]();
                next = std::min(next + 1, steps.size() - 1);
            }
        };
    }
    static constexpr int32_t kSlot = 129;
};

TEST_F(VersatileMenuGlTest, AClickGivesTheButtonsPositionAndARightClickNone) {
    {
        CDlgEditVersatileMenu menu(2);
        menu.SetItemEnabled(0, false);
        std::string third;
        bool evenHidden = false;
        InTurn({[&] {
                    third = ui.PaneText(kSlot, "BTN_MENU_odd_002_TXT");
                    evenHidden = !ui.IsPaneVisible(kSlot, "BTN_MENU_even_001");
                    ui.ClickPane(kSlot, "BTN_MENU_odd_000");  // disabled: nothing happens
                },
                [&] { ui.ClickPane(kSlot, "BTN_MENU_odd_002"); }, [] {}});
        EXPECT_EQ(menu.DoModal(), IDOK);
        EXPECT_EQ(menu.GetSelectedPosition(), 2);
        EXPECT_EQ(third, "m2391");
        EXPECT_TRUE(evenHidden);
    }
    CDlgEditVersatileMenu batch(0);
    std::string first;
    InTurn({[&] {
                first = ui.PaneText(kSlot, "BTN_MENU_even_001_TXT");
                int32_t x = 0, y = 0;
                ui.PaneCentre(kSlot, "BTN_MENU_even_002", &x, &y);
                ui.RightClickAt(x, y);
            },
            [] {}});
    EXPECT_EQ(batch.DoModal(), IDCANCEL);
    EXPECT_EQ(batch.GetSelectedPosition(), -1);
    EXPECT_EQ(first, "m2399") << "the batch menu starts on its second even button";
}

TEST_F(VersatileMenuGlTest, TheBackgroundTakesTheKindsSizeAndTheFrameShowsOnlyAroundAFullWindow) {
    const struct {
        int32_t kind;
        const char* background;
        int32_t width, height;
        bool framed;
    } cases[] = {
        {1, "BG_BUTTON_odd", 220, 250, true},    // five odd buttons fill the window
        {0, "BG_BUTTON_even", 220, 190, false},  // four even ones
        {3, "BG_BUTTON_even", 220, 190, false},
        {4, "BG_BUTTON_even", 220, 90, false},   // the hex battle's two, low on the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CDlgEditVersatileMenu menu(c.kind);
        SSlotRect background{};
        bool frameShown = true;
        InTurn({[&] {
                    ui.Host().GetPaneScreenRect(kSlot, c.background, &background);
                    frameShown = ui.IsPaneVisible(kSlot, "WndEdgeB");
                    int32_t x = 0, y = 0;
                    ui.PaneCentre(kSlot, c.background, &x, &y);
                    ui.RightClickAt(x, y);
                },
                [] {}});
        EXPECT_EQ(menu.DoModal(), IDCANCEL);
        EXPECT_EQ(background.right - background.left, c.width);
        EXPECT_EQ(background.bottom - background.top, c.height);
        EXPECT_LE(background.bottom, 720) << "the menu ends above the screen's bottom edge";
        EXPECT_EQ(frameShown, c.framed);
    }
}

}  // namespace
