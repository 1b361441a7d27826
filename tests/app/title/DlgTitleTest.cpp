// The press-a-button title screen as a dialog on slot TITLE over the fake framework host.
#include "app/title/CDlgTitle.h"
#include "app/util/Clock.h"
#include "orvik_plume/CDlgItemBase.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;
using test_support::FakeLayout;

void AddTitleLayout(FakeFrameworkHost& host) {
    FakeLayout& layout = host.layouts[CDlgTitle::kSlot];
    layout.Add("titile_bg", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720})
        .Add("title_logo", nullptr, PANE_KIND_PICTURE, {280, 80, 1000, 280})
        .Add("title_logo_TXT", nullptr, PANE_KIND_TEXT, {300, 140, 980, 220})
        .Add("title_anybtn", nullptr, PANE_KIND_TEXT, {340, 540, 940, 580});
    layout.Find("title_anybtn")->visible = false;
}

// The dialog with its loop's steps reachable, so that a test can open it without running it.
struct OpenDlgTitle : CDlgTitle {
    using CDialog::Create;
};

TEST(DlgTitleTest, BlinkRisesHoldsFadesAndRests) {
    const struct {
        uint32_t phase;
        uint8_t alpha;
    } cases[] = {{0, 0}, {1, 42}, {5, 212}, {6, 255}, {49, 255}, {50, 255}, {63, 128}, {75, 10}, {76, 0}, {97, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CDlgTitle::BlinkAlpha(c.phase), c.alpha) << c.phase;
}

TEST(DlgTitleTest, OpensOnSlotTitleWithItsPicturesAndTheBlinkFollowsTheClock) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddTitleLayout(host);
    OpenDlgTitle title;
    ASSERT_TRUE(title.Create());
    FakeLayout& layout = host.layouts[CDlgTitle::kSlot];
    EXPECT_TRUE(layout.visible);
    EXPECT_EQ(title.GetLayoutSlot(), 168);
    ASSERT_NE(title.GetDlgItem(CDlgTitle::kBackgroundItem), nullptr) << "the background is item 1620";
    EXPECT_EQ(title.GetIdFromPaneName("titile_bg"), CDlgTitle::kBackgroundItem);
    EXPECT_EQ(layout.Find("title_logo")->texture, 164u);
    EXPECT_EQ(layout.Find("titile_bg")->texture, 147u);
    EXPECT_TRUE(layout.Find("title_anybtn")->visible);

    const uint64_t start = GetTickMilliseconds();
    title.StepBlink(start + 63 * 16);
    EXPECT_EQ(layout.Find("title_anybtn")->alpha, 128);
    title.StepBlink(start + (98 + 1) * 16);  // the next cycle
    EXPECT_EQ(layout.Find("title_anybtn")->alpha, 42);
    // Each frame of the loop reads the engine's clock: 30 frames of 10 ms are phase 18.
    clock.Advance(300);
    title.OnFrame(nullptr);
    EXPECT_EQ(title.GetBlinkPhase(), 18u);
    EXPECT_EQ(layout.Find("title_anybtn")->alpha, 255);
    title.CloseImmediately();
}

TEST(DlgTitleTest, OnlyALeftDownThenUpOnTheScreenStopsTheLoopWithOneAndTheScreenStaysShown) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddTitleLayout(host);
    host.QueueMouse(640, 360, MOUSE_RELEASED);  // an up without a down
    host.QueueMouse(640, 360, MOUSE_UP);
    host.RightClick(640, 360);                  // a right click does not cancel the screen
    host.QueueMouse(1280, 360, MOUSE_PRESSED);  // a down beside the screen
    host.QueueMouse(640, 360, MOUSE_RELEASED);
    host.QueueMouse(640, 360, MOUSE_UP);
    host.Click(10, 10);
    CDlgTitle title;
    EXPECT_EQ(title.RunUntilStopped(), 1);
    EXPECT_EQ(host.PendingMouse(), 1u) << "stopped on the up of the last click";
    EXPECT_EQ(host.sounds, std::vector<int>{CDlgTitle::kPressSe}) << "the press sound and no cancel sound";
    EXPECT_TRUE(title.IsDone());
    EXPECT_TRUE(title.IsSilent()) << "closes without the OK sound";
    FakeLayout& layout = host.layouts[CDlgTitle::kSlot];
    EXPECT_FALSE(layout.Find("title_anybtn")->visible);
    EXPECT_TRUE(layout.visible) << "shown until its owner closes it";
    EXPECT_TRUE(title.IsCounted());
    const uint8_t alpha = layout.Find("title_anybtn")->alpha;
    title.StepBlink(GetTickMilliseconds() + 500);
    EXPECT_EQ(layout.Find("title_anybtn")->alpha, alpha) << "done: the blink stops";
    EXPECT_EQ(title.CloseWithFade(), 1);
    EXPECT_FALSE(layout.visible);
    EXPECT_FALSE(title.IsCounted());
    EXPECT_EQ(host.sounds.size(), 1u);
}

// The click that skips the last opening still is released before the frame's mouse snapshot shows it: the
// title screen opening right after finds the button held in the snapshot though it is up. That click must not
// end the screen unseen.
TEST(DlgTitleTest, TheClickReleasedAsTheScreenOpensDoesNotEndIt) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    AddTitleLayout(host);
    host.buttonsDownNow[0] = false;
    host.QueueMouse(640, 360, MOUSE_HELD);
    host.QueueMouse(640, 360, MOUSE_HELD);
    host.QueueMouse(640, 360, MOUSE_RELEASED);
    host.QueueMouse(640, 360, MOUSE_UP);
    host.Click(10, 10);
    CDlgTitle title;
    EXPECT_EQ(title.RunUntilStopped(), 1);
    EXPECT_EQ(host.PendingMouse(), 1u) << "stopped on the up of the later click";
    title.CloseImmediately();
}

TEST(DlgTitleTest, AScreenWhoseLayoutDidNotLoadDoesNotOpen) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    CDlgTitle title;
    EXPECT_NE(title.RunUntilStopped(), 1);
    EXPECT_FALSE(title.IsCounted());
}

}  // namespace
