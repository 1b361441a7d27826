#pragma once
#include "platform/input/InputState.h"
#include "platform/window/Message.h"
#include "platform/window/MessageQueue.h"

#include <thread>

union SDL_Event;

namespace platform::window {

class Window;

// Turns SDL's events into window messages and input state. SDL wants its events taken on the thread
// that made the window, so pumping happens only on the thread that built the pump (the main thread);
// other threads only post into the queue.
//
// Messages: close -> WM_CLOSE; focus -> WM_ACTIVATEAPP (wParam 1 or 0); minimise / restore -> WM_SIZE;
// keys -> WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP while Alt is held; repeats carry
// lParam bit 30), typed text -> one WM_CHAR per character (wParam the Unicode code point); mouse ->
// WM_MOUSEMOVE, button and wheel messages with client coordinates in lParam.
class EventPump {
public:
    EventPump(Window& window, MessageQueue& queue, input::InputState& input);
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Takes every waiting SDL event. False (and nothing done) on another thread than the pump's.
    bool Pump();

    // Pumps, then takes or looks at the oldest message, as the application's message loop does.
    bool PeekMessage(Message* out, bool remove);

    MessageQueue& Queue() { return m_queue; }
    input::InputState& Input() { return m_input; }

    // Translates one event (exposed for tests that feed events without a display).
    void Translate(const SDL_Event& event);

private:
    Window& m_window;
    MessageQueue& m_queue;
    input::InputState& m_input;
    const std::thread::id m_thread;
};

}  // namespace platform::window
