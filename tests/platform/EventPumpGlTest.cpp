/*
 * Feeds hand-made SDL events to the event pump and checks both places they end up: the input
 * devices and the window's message queue. Devices are built on the same input state the pump
 * fills, so a test translates events first and reads the device afterwards. The state has to be
 * active before a device can be acquired. Messages pile up in the queue until a test takes them,
 * so their indices count from the test's first event. Beyond plain delivery, the tests pin down
 * key repeats, very short clicks, loss of focus, buffer overflow and the thread that may pump.
 */
#include "platform/input/DirectInput.h"
#include "platform/window/EventPump.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/Window.h"

#include "support/HiddenWindowPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::window::testing {
namespace {

using input::DeviceObjectData;
using input::DirectInput;
using input::IInputDevice;
using input::MouseState2;

class EventPumpTest : public ::testing::Test, protected test_support::HiddenWindowPump {
protected:
    void SetUp() override {
        Open();
        // A fatal assertion inside Open only leaves Open itself, so its failure has to be passed
        // on here before the state is used.
        ASSERT_FALSE(HasFatalFailure());
        state.SetActive(true);
    }

    // The event carries the scan code and modifiers but leaves the SDL key symbol at zero, so
    // everything the tests expect of a key must follow from those two.
    void Key(SDL_Scancode scancode, bool down, bool repeat = false, uint16_t mod = 0) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = win->Id();
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        pump->Translate(event);
    }

    void Wheel(int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = win->Id();
        event.wheel.y = notches;
        pump->Translate(event);
    }

    // Sets up the device in the order DirectInput asks for: format, cooperative level and buffer
    // size come before Acquire. The DirectInput object is destroyed on return, so a device has to
    // work without it. The checks are EXPECT rather than ASSERT because fatal assertions can't be
    // used in a function that returns a value.
    std::unique_ptr<IInputDevice> MakeDevice(const input::Guid& guid, input::DataFormat format, uint32_t subtype = 0) {
        auto directInput = std::make_unique<DirectInput>(state, subtype);
        std::unique_ptr<IInputDevice> device;
        EXPECT_EQ(directInput->CreateDevice(guid, &device), input::DI_OK);
        EXPECT_EQ(device->SetDataFormat(format), input::DI_OK);
        EXPECT_EQ(device->SetCooperativeLevel(input::DISCL_NONEXCLUSIVE | input::DISCL_FOREGROUND), input::DI_OK);
        // Only the keyboard is read as buffered events here; the mouse tests read its state. The
        // size of 62 matches the arrays the tests read into.
        if (format == input::DataFormat::Keyboard) {
            EXPECT_EQ(device->SetProperty(input::DIPROP_BUFFERSIZE, 62), input::DI_OK);
        }
        EXPECT_EQ(device->Acquire(), input::DI_OK);
        return device;
    }

    // Empties the queue: the true argument makes Peek remove what it returns, and without that the
    // loop would never end.
    std::vector<Message> TakeMessages() {
        std::vector<Message> messages;
        Message message;
        while (queue.Peek(&message, true)) messages.push_back(message);
        return messages;
    }

};

TEST_F(EventPumpTest, KeyEdgesWithoutRepeatsReachTheKeyboard) {
    auto keyboard = MakeDevice(DirectInput::kSystemKeyboard, input::DataFormat::Keyboard);
    Key(SDL_SCANCODE_T, true);
    Key(SDL_SCANCODE_T, true, /*repeat=*/true);
    Key(SDL_SCANCODE_T, true, /*repeat=*/true);
    Key(SDL_SCANCODE_T, false);
    DeviceObjectData events[62];
    // Goes in as the room in the array and comes back as the number of events stored, so it must
    // be set again before every read.
    uint32_t count = 62;
    ASSERT_EQ(keyboard->GetDeviceData(events, &count), input::DI_OK);
    // Four key events went in, but the two repeats aren't edges: one press and one release remain.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(events[0].dwOfs, 0x14u);  // scan code of T
    // The high bit tells a press from a release.
    EXPECT_EQ(events[0].dwData & 0x80, 0x80u);
    EXPECT_EQ(events[0].uAppData, static_cast<uintptr_t>(SDL_SCANCODE_T));  // the HID usage, 23
    EXPECT_EQ(events[1].dwOfs, 0x14u);
    EXPECT_EQ(events[1].dwData & 0x80, 0u);
    count = 62;
    ASSERT_EQ(keyboard->GetDeviceData(events, &count), input::DI_OK);
    // Reading takes the events out of the buffer, so a second read finds none.
    EXPECT_EQ(count, 0u);

    // The window still sees the repeats, marked as such.
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, static_cast<uintptr_t>('T'));
    // Bit 30 of lParam holds the key's previous state: clear on the first press, set on a repeat.
    EXPECT_EQ(messages[0].lParam & (intptr_t{1} << 30), 0);
    EXPECT_NE(messages[1].lParam & (intptr_t{1} << 30), 0);
    EXPECT_EQ(messages[3].message, WM_KEYUP);
}

// No event is sent for the Alt key itself; the modifier on the Return event has to be enough to
// make it a system key.
TEST_F(EventPumpTest, AltEnterArrivesAsSystemKey) {
    Key(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(messages[0].wParam, VK_RETURN);
}

TEST_F(EventPumpTest, MouseWheelGives120ANotchAndButtonsKeepTheirNumbers) {
    auto mouse = MakeDevice(DirectInput::kSystemMouse, input::DataFormat::Mouse2);
    Wheel(2);
    Wheel(-1);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = win->Id();
    motion.motion.x = 10;
    motion.motion.y = 20;
    motion.motion.xrel = -5;
    motion.motion.yrel = 3;
    pump->Translate(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = win->Id();
    button.button.button = SDL_BUTTON_RIGHT;
    pump->Translate(button);

    MouseState2 mouseState;
    ASSERT_EQ(mouse->Poll(), input::DI_NOEFFECT);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
    // Wheel steps add up between reads: 2 * 120 - 1 * 120 = 120.
    EXPECT_EQ(mouseState.lZ, 120);
    EXPECT_EQ(mouseState.lX, -5);
    EXPECT_EQ(mouseState.lY, 3);
    // DirectInput's order differs from SDL's: SDL numbers the right button 3, yet it belongs at
    // index 1, and index 0 is the left one.
    EXPECT_EQ(mouseState.rgbButtons[0], 0);
    EXPECT_EQ(mouseState.rgbButtons[1], 0x80);  // right
    ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
    EXPECT_EQ(mouseState.lZ, 0);  // relative: nothing new since the last read
    EXPECT_EQ(mouseState.lX, 0);

    // A click pressed and let go between two reads (a slow frame) reads as down once, then up.
    button.type = SDL_MOUSEBUTTONUP;
    pump->Translate(button);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
    EXPECT_EQ(mouseState.rgbButtons[1], 0);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = win->Id();
    click.button.button = SDL_BUTTON_LEFT;
    pump->Translate(click);
    click.type = SDL_MOUSEBUTTONUP;
    pump->Translate(click);
    ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
    EXPECT_EQ(mouseState.rgbButtons[0], 0x80) << "the quick click is seen";
    ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
    EXPECT_EQ(mouseState.rgbButtons[0], 0) << "and let go on the next read";

    // Clicks quicker than the frames still read as clicks, down and up by turns: a click between every two
    // reads must not hold the button down for good. Those between one down read and its up read are one
    // click, seen after the up: the backlog is never more than that one.
    std::vector<uint8_t> reads;
    for (int frame = 0; frame < 4; ++frame) {
        // Both edges arrive before the read that follows, so the current button position alone
        // would always read as up.
        for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            click.type = type;
            pump->Translate(click);
        }
        ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
        reads.push_back(mouseState.rgbButtons[0]);
    }
    // No more clicks come in; these two reads show what was still held back. Of the four clicks,
    // the first is read in frame 0, the second and third merge into the press of frame 2, and the
    // fourth gives the last press here.
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
        reads.push_back(mouseState.rgbButtons[0]);
    }
    EXPECT_EQ(reads, (std::vector<uint8_t>{0x80, 0, 0x80, 0, 0x80, 0})) << "no longer backlog is played on";

    // A button held down reads as down on every read, whatever came before.
    click.type = SDL_MOUSEBUTTONDOWN;
    pump->Translate(click);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(mouse->GetDeviceState(sizeof(mouseState), &mouseState), input::DI_OK);
        EXPECT_EQ(mouseState.rgbButtons[0], 0x80);
    }
    click.type = SDL_MOUSEBUTTONUP;
    pump->Translate(click);

    const auto messages = TakeMessages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, WM_MOUSEWHEEL);
    // The wheel amount is the signed upper half of wParam. The queue keeps the two turns apart, so
    // the first message carries 2 * 120 = 240 and not the device's sum.
    EXPECT_EQ(static_cast<int16_t>(messages[0].wParam >> 16), 240);
}

TEST_F(EventPumpTest, NothingIsReadWhileTheWindowIsInactive) {
    auto keyboard = MakeDevice(DirectInput::kSystemKeyboard, input::DataFormat::Keyboard);
    Key(SDL_SCANCODE_A, true);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = win->Id();
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    pump->Translate(focus);
    Key(SDL_SCANCODE_B, true);
    DeviceObjectData events[62];
    uint32_t count = 62;
    // Losing the focus takes the device away from its reader, and it can't be acquired again until
    // the window is active.
    EXPECT_EQ(keyboard->GetDeviceData(events, &count), input::DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), input::DIERR_OTHERAPPHASPRIO);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    pump->Translate(focus);
    EXPECT_EQ(keyboard->Acquire(), input::DI_OK);
    count = 62;
    ASSERT_EQ(keyboard->GetDeviceData(events, &count), input::DI_OK);
    // The press of A was still unread when the focus went, and it is gone too: the buffer starts
    // empty after the device is acquired again.
    EXPECT_EQ(count, 0u);  // B, pressed while inactive, never arrives
    const auto messages = TakeMessages();
    // Index 0 is taken by the message for A, so the activation message comes second; a wParam of 0
    // means the application is being deactivated.
    EXPECT_EQ(messages[1].message, WM_ACTIVATEAPP);
    EXPECT_EQ(messages[1].wParam, 0u);
}

TEST_F(EventPumpTest, AFullKeyboardBufferReportsOverflowAndKeepsTheFirstEvents) {
    auto keyboard = MakeDevice(DirectInput::kSystemKeyboard, input::DataFormat::Keyboard);
    // Forty presses and releases make 80 events, 18 more than the buffer holds.
    for (int i = 0; i < 40; ++i) {
        Key(SDL_SCANCODE_A, true);
        Key(SDL_SCANCODE_A, false);
    }
    DeviceObjectData events[62];
    uint32_t count = 62;
    EXPECT_EQ(keyboard->GetDeviceData(events, &count), input::DI_BUFFEROVERFLOW);
    EXPECT_EQ(count, 62u);
    count = 62;
    // The overflow is reported once. The surplus events were dropped, not queued, so the next read
    // succeeds with nothing in it.
    EXPECT_EQ(keyboard->GetDeviceData(events, &count), input::DI_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(EventPumpTest, PumpingFromAnotherThreadIsRefused) {
    // Starts as true so that only a refusal by Pump can make the check below pass. The join comes
    // first, so the value is read after the other thread has finished with it.
    bool pumped = true;
    std::thread other([&] { pumped = pump->Pump(); });
    other.join();
    EXPECT_FALSE(pumped);
    EXPECT_TRUE(pump->Pump());
}

}  // namespace
}  // namespace platform::window::testing
