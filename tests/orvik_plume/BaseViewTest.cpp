/*
 * Drives views and dialogs through a fake host that feeds them queued mouse states and holds the
 * layouts they change. The view tests run one frame per queued state and compare the logged
 * events, then check fades against a test clock that replaces real time. The drag tests run a
 * modal dialog: the host's pump callback looks at the dialog after input has been handled and must
 * call EndDialog, or DoModal would not return. Host, clock and queue are therefore set up before
 * the view or dialog runs.
 */
#include "orvik_plume/CBaseView.h"
#include "orvik_plume/CDialog.h"
#include "orvik_plume/MouseButtonEdge.h"
#include "support/FakeFrameworkHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvik_plume;
using test_support::FakeFrameworkHost;

TEST(BaseViewTest, EdgeStepTable) {
    // Raw 2 and 3 both count as down, 0 and 1 as up, and the same split applies to the previous
    // state. In these rows a change to down gives 3, staying down 2, a change to up 1 and staying
    // up 0. So raw 3 after 3 becomes 2, and raw 0 after 2 becomes 1.
    struct Case {
        int32_t raw;
        int32_t previous;
        int32_t cooked;
    };
    const Case cases[] = {
        {3, 3, 2}, {1, 1, 0}, {2, 0, 3}, {2, 1, 3}, {0, 2, 1}, {0, 3, 1},
        {3, 0, 3}, {1, 2, 1}, {2, 2, 2}, {2, 3, 2}, {0, 0, 0}, {0, 1, 0},
    };
    for (const Case& c : cases) {
        // The function works in place: the raw state goes in and the cooked one replaces it.
        int32_t state = c.raw;
        UpdateMouseButtonEdge(&state, c.previous);
        EXPECT_EQ(state, c.cooked) << c.raw << " after " << c.previous;
    }
}

class LoggingView : public CBaseView {
public:
    std::vector<std::string> log;
    void OnLButtonDown(int32_t x, int32_t y) override { Log("ldown", x, y); }
    // The one override that also runs the base handler, so that the base class still sees the
    // release; the frame test asks TakeClick about it afterwards.
    void OnLButtonUp(int32_t x, int32_t y) override {
        Log("lup", x, y);
        CBaseView::OnLButtonUp(x, y);
    }
    void OnLButtonHeld(int32_t x, int32_t y) override { Log("lheld", x, y); }
    void OnRButtonDown(int32_t x, int32_t y) override { Log("rdown", x, y); }
    void OnRButtonUp(int32_t x, int32_t y) override { Log("rup", x, y); }
    void OnMouseWheel(int32_t delta) override { log.push_back("wheel " + std::to_string(delta)); }

private:
    void Log(const char* what, int32_t x, int32_t y) {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

TEST(BaseViewTest, FramesBecomeOneFrameButtonEvents) {
    FakeFrameworkHost host;
    LoggingView view;
    // Raw pressed read twice: down then held; a wheel while held is not reported; raw released read twice:
    // one up; then the wheel alone.
    host.QueueMouse(10, 20, MOUSE_PRESSED);
    host.QueueMouse(10, 20, MOUSE_PRESSED, MOUSE_UP, 120);
    host.QueueMouse(10, 20, MOUSE_RELEASED);
    host.QueueMouse(10, 20, MOUSE_RELEASED);
    host.QueueMouse(10, 20, MOUSE_UP, MOUSE_UP, -240);
    // The far corner 1280,720 still counts as inside. The two entries after it, at x = 1281 and x
    // = -1, lie outside, so neither the right release nor the left press reaches the log.
    host.QueueMouse(1280, 720, MOUSE_UP, MOUSE_PRESSED);
    host.QueueMouse(1281, 0, MOUSE_UP, MOUSE_RELEASED);
    host.QueueMouse(-1, 5, MOUSE_PRESSED);
    for (int i = 0; i < 8; ++i)
        view.OnFrame();
    EXPECT_EQ(view.log, (std::vector<std::string>{"ldown 10,20", "lheld 10,20", "lup 10,20", "wheel -240",
                                                  "rdown 1280,720"}));
    // Taking the click clears it, so one release is reported once.
    EXPECT_TRUE(view.TakeClick());
    EXPECT_FALSE(view.TakeClick());
}

TEST(BaseViewTest, LeftEdgeComesWithOneOtherEvent) {
    FakeFrameworkHost host;
    LoggingView view;
    // Left press, right press and wheel arrive in the same frame. The left edge is logged along
    // with the right one, and the wheel is dropped.
    host.QueueMouse(5, 5, MOUSE_PRESSED, MOUSE_PRESSED, 120);
    view.OnFrame();
    EXPECT_EQ(view.log, (std::vector<std::string>{"ldown 5,5", "rdown 5,5"}));
}

TEST(BaseViewTest, FadeDurationsAndTheBlackScreen) {
    struct Case {
        uint32_t ms;
        uint32_t steps;
        uint64_t expected;
    };
    // Each row fits ms times half the steps, rounded down but at least 1: 25 x 5 gives 25 x 2 =
    // 50, and 100 x 1 gives 100 x 1 = 100.
    const Case cases[] = {{100, 1, 100}, {100, 3, 100}, {100, 4, 200}, {50, 10, 250}, {25, 5, 50}};
    for (const Case& c : cases) {
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock, 1);
        host.layouts[kSlotFade].Add("FADE", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720});
        LoggingView view;
        const uint64_t start = clock.Elapsed();
        view.FadeIn(c.ms, c.steps);
        // The clock counts in nanoseconds, so the division brings the difference to milliseconds.
        // FadeIn returns only when the fade is over, which is why the layout is already hidden
        // below.
        EXPECT_EQ((clock.Elapsed() - start) / 1000000, c.expected) << c.ms << " x " << c.steps;
        EXPECT_FALSE(host.layouts[kSlotFade].visible);
        EXPECT_EQ(view.GetFadeState(), 0);
    }
}

TEST(BaseViewTest, FadeOutStaysBlackAndFadeInStartsOpaque) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock, 10);
    host.layouts[kSlotFade].Add("FADE", nullptr, PANE_KIND_PICTURE, {0, 0, 1280, 720});
    LoggingView view;
    std::vector<uint32_t> alphas;
    view.BeginFade(false, 100, 1);
    EXPECT_EQ(host.layouts[kSlotFade].Find("FADE")->colour, 0u);
    // The clock moves by hand, 25 of the fade's 100 at a time, so alpha is 255 x 25 / 100 = 63,
    // then 127 and 191. The fifth step, at 100, returns false and leaves the pane opaque, so 255
    // is not in the list.
    while (view.StepFade()) {
        alphas.push_back(host.layouts[kSlotFade].Find("FADE")->colour >> 24);
        clock.Advance(25);
    }
    EXPECT_EQ(alphas, (std::vector<uint32_t>{0, 63, 127, 191}));
    EXPECT_TRUE(host.layouts[kSlotFade].visible);
    EXPECT_EQ(host.layouts[kSlotFade].Find("FADE")->colour, 0xFF000000u);
    view.BeginFade(true, 100, 1);
    // Checked before any step: a fade-in must start from black, or the scene would flash up for a
    // moment.
    EXPECT_EQ(host.layouts[kSlotFade].Find("FADE")->colour, 0xFF000000u);
    view.RunFade();
    EXPECT_FALSE(host.layouts[kSlotFade].visible);
    // The blocking fade pumped single window messages, never frames.
    EXPECT_GT(host.messagesPumped, 0);
    EXPECT_EQ(host.pumps, 0);
}

// Window 200 wide at x = 100 (y = 300), grabbed 50 pixels from its left edge, clipped to 0..1000.
TEST(DialogDragTest, ClipTable) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    auto& layout = host.layouts[41];
    layout.x = 100;
    layout.y = 300;
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 200, 100}).Add("BAR", nullptr, PANE_KIND_PICTURE, {0, 0, 200, 20});
    class DragDialog : public CDialog {
    public:
        DragDialog() : CDialog(41, 1) {
            static const char names[2][kDragPaneNameSize] = {"WndBase", "BAR"};
            SetDragPanes(2, names);
        }
    } dialog;
    struct Step {
        int32_t x;
        int32_t left;  // window left after the move
        uint8_t flags;
        bool dragging;
    };
    // The press at 150 on a window at 100 fixes the grab offset at 50, and the window's left is
    // then the pointer minus 50. Pointer 10 would give -40 and 40 would give -10, so both stop at
    // 0 with the flag set; 60 gives 10. At 1100 the drag ends and the window stays at 10.
    const Step steps[] = {
        {150, 100, 0, true},  // the press
        {10, 0, 1, true},     // past the left edge: stuck at 0
        {40, 0, 1, true},     // still left of the grab offset: stays
        {60, 10, 0, true},    // back past it: follows again
        {1100, 10, 0, false}, // out of the clip rectangle: the drag ends
    };
    std::vector<Step> seen;
    // Records the dialog's state once per pump. Pumps count from 1, so the fifth closes the dialog
    // after five entries; the x field is not compared and stays 0.
    host.onPump = [&](int pump) {
        seen.push_back({0, layout.x, dialog.GetClipEdgeFlags(), dialog.IsDragging()});
        if (pump == 5)
            dialog.EndDialog(IDOK);
    };
    const SSlotRect clip{0, 0, 1000, 720};
    dialog.SetClipRect(&clip);
    // The press is queued by hand because it needs MOUSE_PRESSED, while the loop sends steps 1 to
    // 4 as held. Pointer y 310 lies in BAR, which spans 300 to 320 with the layout at y = 300.
    host.QueueMouse(150, 310, MOUSE_PRESSED);
    for (int i = 1; i < 5; ++i)
        host.QueueMouse(steps[i].x, 310, MOUSE_HELD);
    dialog.DoModal();
    // The loop below indexes seen up to 4, so a shorter record has to stop the test here.
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].left, steps[i].left) << i;
        EXPECT_EQ(seen[i].flags, steps[i].flags) << i;
        EXPECT_EQ(seen[i].dragging, steps[i].dragging) << i;
    }
    // The top edge is a clip edge too.
    EXPECT_EQ(layout.y, 300);
}

TEST(DialogDragTest, PressOnAPaneNotInTheListDoesNotDrag) {
    platform::testing::ScopedTestClock clock;
    FakeFrameworkHost host(&clock);
    auto& layout = host.layouts[41];
    layout.Add("WndBase", nullptr, PANE_KIND_WINDOW, {0, 0, 200, 100})
        .Add("BAR", nullptr, PANE_KIND_PICTURE, {0, 0, 200, 20})
        .Add("ICON", "WndBase", PANE_KIND_PICTURE, {40, 40, 60, 60});
    class DragDialog : public CDialog {
    public:
        DragDialog() : CDialog(41, 1) {
            static const char names[2][kDragPaneNameSize] = {"WndBase", "BAR"};
            SetDragPanes(2, names);
        }
    } dialog;
    // Starts as true, so the test fails if the callback never runs.
    bool dragged = true;
    host.onPump = [&](int) {
        dragged = dialog.IsDragging();
        dialog.EndDialog(IDOK);
    };
    // (50, 50) lies in WndBase and in ICON, which is not a drag pane.
    host.QueueMouse(50, 50, MOUSE_PRESSED);
    dialog.DoModal();
    EXPECT_FALSE(dragged);
}

// A window dragged by its background alone: its null "WndBase", which holds every pane and draws nothing,
// neither blocks a press on the background nor makes a drag area of its own.
TEST(DialogDragTest, ANullWndBaseNeitherBlocksNorMakesADragArea) {
    const struct {
        int32_t x, y;
        bool dragging;
    } presses[] = {
        {50, 10, true},    // on the background, inside WndBase
        {50, 80, false},   // inside WndBase only
        {150, 10, false},  // on the background and the close button
    };
    for (const auto& press : presses) {
        platform::testing::ScopedTestClock clock;
        FakeFrameworkHost host(&clock);
        auto& layout = host.layouts[41];
        layout.Add("WndBase", nullptr, PANE_KIND_NULL, {0, 0, 200, 100})
            .Add("WndBG", "WndBase", PANE_KIND_PICTURE, {0, 0, 200, 40})
            .Add("BTN_CLOSE", "WndBase", PANE_KIND_PICTURE, {140, 0, 200, 40});
        class BackgroundDragDialog : public CDialog {
        public:
            BackgroundDragDialog() : CDialog(41, 1) {
                // WndBG is the sole drag pane and ends at y = 40, so a press at (50, 80) meets no
                // drag pane. At (150, 10) it is hit, but BTN_CLOSE covers x from 140 and blocks
                // the drag.
                static const char names[1][kDragPaneNameSize] = {"WndBG"};
                SetDragPanes(1, names);
            }
        } dialog;
        // Starts as the opposite of the expected result, so a callback that never runs cannot
        // pass.
        bool dragging = !press.dragging;
        host.onPump = [&](int) {
            dragging = dialog.IsDragging();
            dialog.EndDialog(IDOK);
        };
        host.QueueMouse(press.x, press.y, MOUSE_PRESSED);
        dialog.DoModal();
        EXPECT_EQ(dragging, press.dragging) << press.x << ", " << press.y;
    }
}

}  // namespace
