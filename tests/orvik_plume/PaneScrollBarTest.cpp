// The pane scroll bar: position rules, the wheel, the arrows with their repeat, dragging the thumb.
#include "orvik_plume/CPaneScrollBar.h"
#include "PaneScreenFixture.h"

namespace orvik_plume_test {
namespace {

using namespace orvik_plume;

// Up arrow, bar and down arrow stand in one column at x 500 to 519, from y 100, 120 and 320. The
// thumb covers the first 40 pixels of the bar, and the wheel area spans all of them. A page has 5
// lines.
class PaneScrollBarTest : public PaneScreenTest {
protected:
    void SetUp() override {
        PaneScreenTest::SetUp();
        screen.AddLayout(kSlot, {"UP", "DOWN", "BAR", "THUMB", "WHEEL"}, 20, 20);
        auto place = [&](const char* name, int x, int y, int16_t w, int16_t h) {
            plume::scl::CPaneBase* pane = screen.FindPane(kSlot, name);
            pane->SetSize(w, h);
            // Written straight into the record that the hit tests read, so placing the panes
            // doesn't count as invalidating the slot.
            screen.places[pane] = {x, y, 0.0f};
            return pane;
        };
        bar.Init(kSlot, 10.0f, 5);
        bar.SetPanes(place("UP", 500, 100, 20, 20), place("DOWN", 500, 320, 20, 20), place("BAR", 500, 120, 20, 200),
                     place("THUMB", 500, 120, 20, 40), place("WHEEL", 0, 0, 520, 340));
    }
    SMouseSnapshot At(int x, int y, int32_t left = MOUSE_UP) {
        SMouseSnapshot mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        return mouse;
    }

    static constexpr int32_t kSlot = 145;
    CPaneScrollBar bar;
};

// The highest position is the count less the page of 5, and not below 0: 20 lines give 15, 8 give
// 3 and 3 give 0. A larger count leaves the position alone.
TEST_F(PaneScrollBarTest, PositionStaysWithinTheLastFullPage) {
    bar.SetCount(20);
    bar.SetPos(100);
    EXPECT_EQ(bar.GetPos(), 15u);
    bar.SetCount(8);
    EXPECT_EQ(bar.GetPos(), 3u) << "the last page stays full";
    bar.SetCount(3);
    EXPECT_EQ(bar.GetPos(), 0u) << "fewer lines than a page";
    bar.SetCount(20);
    bar.SetPos(4);
    bar.SetCount(30);
    EXPECT_EQ(bar.GetPos(), 4u);
}

// 120 units make one line, and a positive delta moves towards the top: 240 takes 10 to 8. Half a
// notch still moves a full line, and 50 lines down stop at 15.
TEST_F(PaneScrollBarTest, WheelMovesWholeLinesAtLeastOne) {
    bar.SetCount(20);
    bar.SetPos(10);
    screen.wheel = 240;
    bar.OnInput(At(10, 10));
    EXPECT_EQ(bar.GetPos(), 8u);
    EXPECT_EQ(screen.wheel, 0) << "the wheel is reset after every pass";
    screen.wheel = -60;
    bar.OnInput(At(10, 10));
    EXPECT_EQ(bar.GetPos(), 9u);
    screen.wheel = -120 * 50;
    bar.OnInput(At(10, 10));
    EXPECT_EQ(bar.GetPos(), 15u);
    screen.wheel = 120;
    bar.OnInput(At(600, 600));
    EXPECT_EQ(bar.GetPos(), 15u) << "outside the wheel area";
}

// A notch that arrives while the bar takes the wheel is not lost with the one it took: the next pass moves
// by it.
TEST_F(PaneScrollBarTest, ANotchArrivingDuringAPassIsKeptForTheNext) {
    bar.SetCount(20);
    bar.SetPos(10);
    screen.wheel = 120;
    bool arrived = false;
    // Runs at each read of the wheel. The flag lets it add a notch the first time only, or the
    // second pass would leave one behind as well.
    screen.afterWheelRead = [&] {
        if (!arrived)
            screen.wheel += 120;
        arrived = true;
    };
    // Reads 120 while the callback raises the delta to 240; taking off the 120 that was read
    // leaves 120 for the second pass.
    bar.OnInput(At(10, 10));
    EXPECT_EQ(bar.GetPos(), 9u);
    bar.OnInput(At(10, 10));
    EXPECT_EQ(bar.GetPos(), 8u) << "the second notch was lost";
    EXPECT_EQ(screen.wheel, 0);
}

// A short click moves one line when the button goes up, not when it goes down.
TEST_F(PaneScrollBarTest, ArrowsStepOnReleaseAndRepeatFromTheTenthFrame) {
    bar.SetCount(40);
    bar.OnInput(At(505, 325));  // hover on the down arrow
    bar.OnInput(At(505, 325));
    EXPECT_EQ(screen.sounds, std::vector<int32_t>({2})) << "the hover sound once";
    bar.OnInput(At(505, 325, MOUSE_PRESSED));
    EXPECT_EQ(screen.sounds.back(), 0);
    EXPECT_EQ(bar.GetPos(), 0u);
    bar.OnInput(At(505, 325, MOUSE_RELEASED));
    EXPECT_EQ(bar.GetPos(), 1u);
    bar.OnInput(At(505, 325, MOUSE_PRESSED));
    // Nine held frames don't move the bar. The tenth and eleventh below add a line each, which
    // takes the position from 1 to 3.
    for (int held = 1; held <= 9; ++held) bar.OnInput(At(505, 325, MOUSE_HELD));
    EXPECT_EQ(bar.GetPos(), 1u);
    bar.OnInput(At(505, 325, MOUSE_HELD));
    bar.OnInput(At(505, 325, MOUSE_HELD));
    EXPECT_EQ(bar.GetPos(), 3u) << "one line a frame once held ten frames";
    EXPECT_EQ(screen.images["DOWN"], 125u);
    // The up arrow is disabled at the top.
    bar.SetPos(0);
    bar.OnInput(At(505, 105, MOUSE_PRESSED));
    EXPECT_EQ(bar.GetPos(), 0u);
    EXPECT_EQ(screen.images["UP"], 131u);
}

TEST_F(PaneScrollBarTest, DraggingTheThumbFollowsThePointer) {
    bar.SetCount(25);  // range 20 over 200 pixels: 10 pixels a line
    // y 130 lies on the thumb, which reaches from 120 to 159 while the position is 0.
    bar.OnInput(At(505, 130, MOUSE_PRESSED));
    ASSERT_TRUE(bar.IsDragging());
    // The pointer is 54 pixels below the top of the bar, or 5.4 lines, and that already counts as
    // 6. The distance is not taken from the point of the press, which would be 4.4 lines.
    bar.OnInput(At(505, 120 + 54, MOUSE_HELD));
    EXPECT_EQ(bar.GetPos(), 6u) << "rounded from 0.6 of a line";
    // Far outside every pane: once started, the drag goes on without the pointer being on the
    // thumb.
    bar.OnInput(At(505, 900, MOUSE_HELD));
    EXPECT_EQ(bar.GetPos(), 20u) << "clamped to the bar";
    // The release still moves the bar to the pointer before the drag ends; above the bar that is
    // position 0.
    bar.OnInput(At(505, 100, MOUSE_RELEASED));
    EXPECT_EQ(bar.GetPos(), 0u);
    EXPECT_FALSE(bar.IsDragging());
}

}  // namespace
}  // namespace orvik_plume_test
