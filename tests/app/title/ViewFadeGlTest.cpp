// A view's full-screen fade on the demo data (the title's and the command view's): out to black through
// darker shades, then back in from black to the picture, the cover taken away at the end.
#include "app/PresentedFrame.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "orvik_plume/CBaseView.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The brightness of each frame while the view's fade runs, a frame of the test clock (16 ms) apart.
std::vector<int> RunViewFade(test_support::UiDriver& ui, CBaseView& view, bool fadeIn) {
    std::vector<int> seen;
    view.BeginFade(fadeIn, 50, 4);  // 100 ms
    for (int frame = 0; frame < 40 && view.StepFade(); ++frame) {
        ui.Frame();
        seen.push_back(test_support::PresentedBrightness(ui.Screens()));
    }
    return seen;
}

TEST(ViewFadeGl, TheViewFadesOutToBlackAndBackInToThePicture) {
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    CScreenManager& screens = ui.Screens();
    for (int32_t slot : {LAYOUT_MAINBG, LAYOUT_MAINMAP}) {
        screens.ShowLayout(slot, true, false);
        screens.SetLayoutAlpha(slot, 255);
    }
    screens.Redraw();
    ui.Frame();
    ui.Frame();
    const int shown = test_support::PresentedBrightness(ui.Screens());
    ASSERT_GT(shown, 20) << "the map shows a picture";
    CBaseView view;

    const std::vector<int> out = RunViewFade(ui, view, false);
    ASSERT_GE(out.size(), 4u) << "100 ms at 16 ms a frame";
    bool between = false;
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_LE(out[i], (i == 0 ? shown : out[i - 1]) + 1) << i;
        between = between || (out[i] > 5 && out[i] < shown - 5);
    }
    EXPECT_TRUE(between) << "darker by shades, not black at once";
    ui.Frame();
    EXPECT_LE(test_support::PresentedBrightness(ui.Screens()), 3) << "black after the fade out";
    EXPECT_TRUE(ui.IsLayoutVisible(LAYOUT_FADE)) << "the cover stays until a fade in";

    const std::vector<int> in = RunViewFade(ui, view, true);
    ASSERT_GE(in.size(), 4u);
    EXPECT_LT(in.front(), shown / 2) << "out of black";
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_FADE)) << "the cover goes at the end";
    ui.Frame();
    EXPECT_NEAR(test_support::PresentedBrightness(ui.Screens()), shown, 4) << "the picture as before";
}

}  // namespace
