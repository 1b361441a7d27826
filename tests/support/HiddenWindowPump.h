#pragma once
// A hidden 64x64 window with its event pump over a message queue and an input state, for the GL tests that
// push SDL events and read what the pump makes of them. Fixtures derive from it beside ::testing::Test and
// call Open() in SetUp.
#include "platform/input/InputState.h"
#include "platform/window/EventPump.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace test_support {

class HiddenWindowPump {
protected:
    // Starts video, the window and the pump and pumps once; with `dropStartMessages` the messages of that
    // first pump (activation, size) are taken off the queue.
    void Open(bool dropStartMessages = true) {
        video = platform::window::VideoSubsystem::Start();
        ASSERT_TRUE(video) << platform::window::VideoSubsystem::Error();
        platform::window::Window::Options options;
        options.clientWidth = 64;
        options.clientHeight = 64;
        options.visible = false;
        win = platform::window::Window::Create(options);
        ASSERT_TRUE(win);
        pump = std::make_unique<platform::window::EventPump>(*win, queue, state);
        pump->Pump();
        platform::window::Message message;
        while (dropStartMessages && queue.Peek(&message, true)) {
        }
    }

    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<platform::window::Window> win;
    platform::window::MessageQueue queue;
    platform::input::InputState state;
    std::unique_ptr<platform::window::EventPump> pump;
};

}  // namespace test_support
