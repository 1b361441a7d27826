// The engine's keyboard and mouse over the platform's input devices, fed through the input state the
// window's event pump fills (no window is needed for that).
#include "engine/input/CDX9StandardKeyboard.h"
#include "engine/input/CDX9StandardMouse.h"
#include "engine/input/DX9KeyTables.h"
#include "engine/system/IsEqualGuid.h"
#include "platform/input/DirectInput.h"
#include "platform/input/InputState.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plume;
namespace input = platform::input;

// Fixture around one simulated input state. A test calls Make, creates a device from desc, feeds
// events into state and reads them back through Update. Each test releases the device it opened,
// because open devices are counted per class, not per test, and a keyboard left open would make
// the next Create return null.
class InputDevicesTest : public ::testing::Test {
protected:
    // The description gets a raw pointer while directInput keeps ownership, so Make has to run
    // before a device is created from desc. Subtype 0 gives the non-Japanese keyboard.
    void Make(uint32_t subtype) {
        directInput = std::make_unique<input::DirectInput>(state, subtype);
        desc.directInput = directInput.get();
        desc.cooperativeFlags = input::DISCL_NONEXCLUSIVE | input::DISCL_FOREGROUND;
    }
    // The time stamp rises by one per event: the first call passes 1, the second 2.
    void Key(int hid, bool down) { state.OnKey(hid, down, ++time); }

    // Declared first, so it is built before the other members and destroyed after them. In the
    // same way state outlives the DirectInput object built on it.
    test_support::ScopedEngineSystem system;
    input::InputState state;
    std::unique_ptr<input::DirectInput> directInput;
    S_DX9_INPUT_DEVICE_DESC desc;
    uint32_t time = 0;
};

TEST_F(InputDevicesTest, KeyboardQueuesPressesWithCharactersAndRepeatsAHeldKey) {
    Make(0);
    CDX9StandardKeyboard* keyboard = CDX9StandardKeyboard::Create(0, &desc);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->IsJapanese());
    EXPECT_EQ(keyboard->repeatDelay, 10);
    EXPECT_EQ(keyboard->repeatInterval, 2);

    Key(0xE1, true);  // left Shift
    Key(0x1F, true);  // '2'
    // Both events are read in one Update, in order. Shift only sets its modifier bit, so the queue
    // holds a single key, and that key already sees Shift and gives '@' instead of '2'.
    EXPECT_TRUE(keyboard->Update());
    ASSERT_EQ(keyboard->queueCount, 1u);
    EXPECT_EQ(keyboard->queuedCodes[0], 0x1F);
    EXPECT_EQ(keyboard->queuedChars[0], '@');
    EXPECT_EQ(keyboard->modifierBits, KEY_MODIFIER_LEFT_SHIFT);

    // Held without further events: queued again on the 10th Update, then every 2nd.
    std::string pattern;
    for (int update = 1; update <= 14; ++update)
        pattern += keyboard->Update() ? 'R' : '.';
    EXPECT_EQ(pattern, ".........R.R.R");
    Key(0x1F, false);
    // True here means that events were read, not that a key was queued; a caller has to look at
    // queueCount as well.
    EXPECT_TRUE(keyboard->Update()) << "events were read";
    EXPECT_EQ(keyboard->queueCount, 0u);
    // Twelve Updates outlast the delay of 10, so a repeat that survived the release would show up.
    // Shift is still down and does not repeat.
    for (int update = 0; update < 12; ++update)
        EXPECT_FALSE(keyboard->Update());
    EXPECT_EQ(CDX9StandardKeyboard::GetOpenCount(), 1u);
    keyboard->Release();
    EXPECT_EQ(CDX9StandardKeyboard::GetOpenCount(), 0u);
}

TEST_F(InputDevicesTest, JapaneseLayoutKeysComeBackAsTheirUsagesWithTheirLabels) {
    Make(KEYBOARD_SUBTYPE_JAPANESE_106);
    CDX9StandardKeyboard* keyboard = CDX9StandardKeyboard::Create(0, &desc);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->IsJapanese());
    // A code is the key's own usage, with 0x8000 added for keys such as 0x35 that give no
    // character. The digit 0 is the exception: 0x8027 still comes with '0'.
    const struct {
        int hid;
        uint16_t code;
        uint16_t character;
    } keys[] = {
        {0x2F, 0x2F, '@'}, {0x30, 0x30, '['}, {0x32, 0x32, ']'}, {0x87, 0x87, '\\'}, {0x89, 0x89, '\\'},
        {0x2E, 0x2E, '^'}, {0x34, 0x34, ':'}, {0x33, 0x33, ';'}, {0x35, 0x8035, 0},  {0x88, 0x8088, 0},
        {0x8A, 0x808A, 0}, {0x8B, 0x808B, 0}, {0x27, 0x8027, '0'}, {0x04, 0x04, 'a'},
    };
    for (const auto& key : keys) {
        // Press and release fall into the same Update, so one key is queued and nothing stays held
        // to repeat in the next row.
        Key(key.hid, true);
        Key(key.hid, false);
        ASSERT_TRUE(keyboard->Update());
        ASSERT_EQ(keyboard->queueCount, 1u) << key.hid;
        EXPECT_EQ(keyboard->queuedCodes[0], key.code) << key.hid;
        EXPECT_EQ(keyboard->queuedChars[0], key.character) << key.hid;
    }
    keyboard->Release();
}

TEST_F(InputDevicesTest, KeyboardQueuesAtMost61KeysAndRecoversAfterLosingTheWindow) {
    Make(0);
    CDX9StandardKeyboard* keyboard = CDX9StandardKeyboard::Create(0, &desc);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(CDX9StandardKeyboard::Create(0, &desc), nullptr) << "the one keyboard is open already";
    for (int hid = 0x04; hid <= 0x45; ++hid)  // 66 different keys go down
        Key(hid, true);
    EXPECT_TRUE(keyboard->Update());
    // Five of the 66 presses find the queue full and are dropped; Update still succeeds.
    EXPECT_EQ(keyboard->queueCount, 61u);

    state.SetActive(false);
    EXPECT_FALSE(keyboard->Update()) << "input is lost with the window";
    EXPECT_FALSE(keyboard->Update()) << "and cannot be acquired while inactive";
    state.SetActive(true);
    EXPECT_FALSE(keyboard->Update()) << "the lost acquisition is noticed, then acquired again";
    // Sent after the Update that acquires the device again. The first queued code is this key, so
    // none of the presses from before the loss comes back ahead of it.
    Key(0x05, true);
    EXPECT_TRUE(keyboard->Update());
    EXPECT_EQ(keyboard->queuedCodes[0], 0x05);
    keyboard->Release();
}

TEST_F(InputDevicesTest, MouseCursorStartsCentredAndStopsAtTheRectangle) {
    Make(0);
    // Left, top, width and height: the start position is 0 + 1280 / 2 and 0 + 720 / 2.
    const S_DX9_MOUSE_AREA area{0, 0, 1280, 720};
    CDX9StandardMouse* mouse = CDX9StandardMouse::Create(&area, &desc);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetCursorX(), 640);
    EXPECT_EQ(mouse->GetCursorY(), 360);
    EXPECT_EQ(mouse->GetSlot(), 0u);

    struct Step {
        int32_t moveX, moveY, wheel;
        int32_t dx, dy, cursorX, cursorY;
    };
    // Each row starts where the one before it stopped. In the third, x goes from 10 to the limit
    // 1280, so dx is 1270, and y goes from 355 to 720, so dy is 365.
    const Step steps[] = {
        {-1000, 0, 0, -640, 0, 0, 360},      // far to the left: stops at the left edge, dx is what was applied
        {10, -5, 0, 10, -5, 10, 355},
        {5000, 5000, 0, 1270, 365, 1280, 720},  // the right and bottom edges are inclusive
        {0, 0, 240, 0, 0, 1280, 720},           // two wheel notches
    };
    for (const Step& step : steps) {
        state.OnMouseMotion(step.moveX, step.moveY);
        if (step.wheel != 0)
            state.OnMouseWheel(step.wheel);
        ASSERT_TRUE(mouse->Update());
        const S_DX9_MOUSE_STATE& now = mouse->GetState();
        EXPECT_EQ(now.valid, 1);
        EXPECT_EQ(now.dx, step.dx);
        EXPECT_EQ(now.dy, step.dy);
        EXPECT_EQ(now.dz, step.wheel);
        EXPECT_EQ(mouse->GetCursorX(), step.cursorX);
        EXPECT_EQ(mouse->GetCursorY(), step.cursorY);
    }
    EXPECT_EQ(mouse->GetPreviousState().dx, 1270) << "the previous record is the last one read";

    // Without movement or buttons the state is no news once the previous record is quiet too: the first
    // quiet read still counts (the previous record moved), the second does not.
    EXPECT_TRUE(mouse->Update());
    // The second quiet read returns true as well; the third is the one that returns false and
    // leaves valid at 0.
    EXPECT_TRUE(mouse->Update());
    EXPECT_FALSE(mouse->Update());
    EXPECT_EQ(mouse->GetState().valid, 0);
    // A held button is news every time.
    state.OnMouseButton(0, true);
    for (int update = 0; update < 3; ++update) {
        EXPECT_TRUE(mouse->Update());
        // DirectInput marks a pressed button with the high bit of its byte.
        EXPECT_EQ(mouse->GetState().buttons[0], 0x80);
    }
    state.OnMouseButton(0, false);
    // Letting go follows the same pattern as stopping: two more reads return true, then the state
    // is no news.
    EXPECT_TRUE(mouse->Update());
    EXPECT_TRUE(mouse->Update());
    EXPECT_FALSE(mouse->Update());
    mouse->Release();
}

TEST_F(InputDevicesTest, MiceTakeFreeSlotsAndOneDeviceIsOpenedOnce) {
    Make(0);
    // Odd sizes show the rounding of the centre: 100 + 11 / 2 is 105 and 50 + 7 / 2 is 53.
    const S_DX9_MOUSE_AREA area{100, 50, 11, 7};
    CDX9StandardMouse* mouse = CDX9StandardMouse::Create(&area, &desc);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetCursorX(), 105);
    EXPECT_EQ(mouse->GetCursorY(), 53);
    EXPECT_TRUE(IsEqualGuid(mouse->instanceGuid, input::DirectInput::kSystemMouse));
    EXPECT_FALSE(IsEqualGuid(mouse->instanceGuid, input::DirectInput::kSystemKeyboard));
    EXPECT_EQ(CDX9StandardMouse::Create(&area, &desc), nullptr) << "the system has one mouse, open already";
    EXPECT_EQ(CDX9StandardMouse::GetOpenCount(), 1u);
    mouse->Release();
    EXPECT_EQ(CDX9StandardMouse::GetOpenCount(), 0u);
    mouse = CDX9StandardMouse::Create(&area, &desc);
    ASSERT_NE(mouse, nullptr);
    // Release gave slot 0 back, so the new mouse gets it again.
    EXPECT_EQ(mouse->GetSlot(), 0u);
    mouse->Release();
    // Checked after the second Release: both mice have returned their memory under the input tag.
    EXPECT_EQ(system.allocator()->GetUsedSizeByTag(USAGE_TAG_INPUT), 0u);
    EXPECT_EQ(CDX9StandardMouse::Create(nullptr, &desc), nullptr);
}

}  // namespace
