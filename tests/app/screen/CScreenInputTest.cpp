// The screens' mouse snapshot and cursor-key axes over the engine's input devices, fed through the window's
// input state as the event pump feeds it.
#include "app/screen/CScreenInput.h"
#include "engine/input/CDX9StandardKeyboard.h"
#include "platform/input/InputState.h"
#include "platform/input/InputTypes.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

namespace {

// Checks how polled device input becomes button edges, wheel sums and key axes. The fixture ties a
// CScreenInput to an InputState through Create; a test then feeds events into the state, polls,
// and reads the result back from the input object. An event shows up with the next poll, and a
// press or release comes from comparing two polls in a row, so the number of polls between events
// matters. Two tests do without the fixture: the button rule on its own, and an input object on
// which Create was not called.
constexpr uint32_t kFlags = platform::input::DISCL_NONEXCLUSIVE | platform::input::DISCL_FOREGROUND;

TEST(MouseButtonState, FollowsThePreviousAndCurrentDeviceBytes) {
    const struct {
        uint8_t previous, current;
        int32_t state;
    } cases[] = {
        {0x00, 0x00, MOUSE_UP},
        {0x80, 0x00, MOUSE_RELEASED},
        {0x80, 0x80, MOUSE_HELD},
        {0x00, 0x80, MOUSE_PRESSED},
        {0x7F, 0x7F, MOUSE_UP},  // only bit 7 counts
    };
    // The casts to int matter for the failure text, since a uint8_t would be streamed as a
    // character.
    for (const auto& c : cases)
        EXPECT_EQ(MouseButtonState(c.previous, c.current), c.state) << int(c.previous) << " " << int(c.current);
}

class ScreenInputTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test polls an input whose Create
    // failed.
    void SetUp() override { ASSERT_TRUE(input.Create(state, 0, kFlags)); }
    // Stands for one frame: a single poll, then a copy of its snapshot. Calling it twice without
    // an event in between turns PRESSED into HELD.
    SMouseSnapshot Frame() {
        input.UpdateMouseSnapshot();
        return input.GetMouseState();
    }

    // Members are destroyed in reverse order, so input goes before the state it was created on,
    // and the engine system goes last.
    test_support::ScopedEngineSystem system;
    platform::input::InputState state;
    CScreenInput input;
};

TEST_F(ScreenInputTest, OneClickGivesOnePressAndOneReleaseEdge) {
    state.OnCursorPosition(100, 200);
    std::vector<int32_t> left;
    left.push_back(Frame().left);
    state.OnMouseButton(0, true);
    // Three polls with the button down give one PRESSED and two HELD; the edge must not repeat
    // while nothing changes.
    for (int frame = 0; frame < 3; ++frame)
        left.push_back(Frame().left);
    state.OnMouseButton(0, false);
    for (int frame = 0; frame < 2; ++frame)
        left.push_back(Frame().left);
    EXPECT_EQ(left, (std::vector<int32_t>{MOUSE_UP, MOUSE_PRESSED, MOUSE_HELD, MOUSE_HELD, MOUSE_RELEASED, MOUSE_UP}));
    // The position was reported once, before the first of six polls, and must still stand after
    // the last.
    const SMouseSnapshot last = input.GetMouseState();
    EXPECT_EQ(last.x, 100);
    EXPECT_EQ(last.y, 200);
}

TEST_F(ScreenInputTest, RightAndMiddleButtonsKeepTheirOwnStates) {
    state.OnMouseButton(1, true);
    SMouseSnapshot snapshot = Frame();
    EXPECT_EQ(snapshot.right, MOUSE_PRESSED);
    EXPECT_EQ(snapshot.middle, MOUSE_UP);
    EXPECT_EQ(snapshot.left, MOUSE_UP);
    state.OnMouseButton(2, true);
    // No new event came for the right button, so this poll finds it down both before and now:
    // HELD, while the middle one is just PRESSED.
    snapshot = Frame();
    EXPECT_EQ(snapshot.right, MOUSE_HELD);
    EXPECT_EQ(snapshot.middle, MOUSE_PRESSED);
}

TEST_F(ScreenInputTest, TheWheelAccumulatesOverFramesUntilReset) {
    state.OnMouseWheel(120);
    EXPECT_EQ(Frame().wheel, 120);
    state.OnMouseWheel(-240);
    EXPECT_EQ(Frame().wheel, -240);
    state.OnMouseWheel(360);
    Frame();
    // The snapshot's wheel is per frame, but this sum runs across polls: 120 - 240 + 360 = 240.
    EXPECT_EQ(input.GetWheelDelta(), 240);
    input.ResetWheelDelta();
    EXPECT_EQ(input.GetWheelDelta(), 0);
    Frame();
    EXPECT_EQ(input.GetWheelDelta(), 0) << "a quiet frame adds nothing";
}

TEST_F(ScreenInputTest, WithoutACursorSeenThePositionIsUnknown) {
    state.OnMouseMotion(5, 0);
    const SMouseSnapshot snapshot = Frame();
    // 640 + 5: the motion is added to a start at half of a 1280 wide screen.
    EXPECT_EQ(snapshot.x, 645) << "the device's own cursor, from the middle of the screen";
    state.OnMouseMotion(0, 0);
    Frame();
    // The expected -1 is for a poll with no event since the one before it, hence the extra Frame()
    // whose result is dropped.
    const SMouseSnapshot quiet = Frame();
    EXPECT_EQ(quiet.x, -1);
    EXPECT_EQ(quiet.y, -1);
    state.OnCursorPosition(-20, 30);
    EXPECT_EQ(Frame().x, -20) << "a cursor left of the client area stays negative";
}

TEST_F(ScreenInputTest, CursorKeysGiveAxesAndOpposedKeysCancel) {
    const struct {
        std::vector<int> keys;
        int32_t horizontal, vertical;
    } cases[] = {
        {{CScreenInput::kKeyLeft}, -1, 0},
        {{CScreenInput::kKeyRight}, 1, 0},
        {{CScreenInput::kKeyUp, CScreenInput::kKeyRight}, 1, -1},
        {{CScreenInput::kKeyDown}, 0, 1},
        {{CScreenInput::kKeyLeft, CScreenInput::kKeyRight}, 0, 0},
        {{CScreenInput::kKeyUp, CScreenInput::kKeyDown}, 0, 0},
    };
    // Runs on across the cases, so that each key event has a later time than the one before.
    uint32_t time = 0;
    for (const auto& c : cases) {
        for (int key : c.keys)
            state.OnKey(key, true, ++time);
        input.UpdateKeyboardSnapshot();
        // 9 is no valid axis value, so an axis left unwritten fails the zero cases too.
        int32_t horizontal = 9, vertical = 9;
        input.GetCursorKeyAxes(&horizontal, &vertical);
        EXPECT_EQ(horizontal, c.horizontal) << c.keys.size();
        EXPECT_EQ(vertical, c.vertical) << c.keys.size();
        // Letting the keys go keeps one case from leaking into the next, and shows that the axes
        // fall back to 0.
        for (int key : c.keys)
            state.OnKey(key, false, ++time);
        input.UpdateKeyboardSnapshot();
        input.GetCursorKeyAxes(&horizontal, &vertical);
        EXPECT_EQ(horizontal, 0);
        EXPECT_EQ(vertical, 0);
    }
}

TEST_F(ScreenInputTest, TheKeyboardCheckRunsAfterAPollThatReadKeys) {
    int checks = 0;
    input.SetKeyboardCheck([&](const plume::CDX9StandardKeyboard&) { ++checks; });
    input.UpdateKeyboardSnapshot();
    EXPECT_EQ(checks, 0);
    state.OnKey(0x46, true, 1);
    input.UpdateKeyboardSnapshot();
    EXPECT_EQ(checks, 1);
}

TEST(ScreenInputWithoutDevices, GivesAZeroSnapshotAndNoAxes) {
    CScreenInput input;
    input.UpdateMouseSnapshot();
    input.UpdateKeyboardSnapshot();
    const SMouseSnapshot snapshot = input.GetMouseState();
    EXPECT_EQ(snapshot.x, 0);
    EXPECT_EQ(snapshot.y, 0);
    EXPECT_EQ(snapshot.left, 0);
    // Starting from 5 proves that the call writes zeros even without devices, rather than leaving
    // its outputs alone.
    int32_t horizontal = 5, vertical = 5;
    input.GetCursorKeyAxes(&horizontal, &vertical);
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(vertical, 0);
}

}  // namespace
