#pragma once
#include "app/program/COrvikApp.h"
#include "platform/input/InputState.h"
#include "platform/window/Message.h"
#include "platform/window/MessageQueue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>

namespace platform::window {
class Cursor;
class EventPump;
class Window;
}  // namespace platform::window

inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uintptr_t SC_CLOSE = 0xF060;

// The program's main window with its message queue and window procedure, shaped as the application's
// message loop expects: messages are peeked, dispatched to the procedure, sent directly, or posted from
// any thread; the default procedure destroys the window on WM_CLOSE (sending WM_DESTROY first).
// With a display it is an SDL window whose events are turned into messages; without one (tests) it is the
// message queue alone.
class CMainWindow {
public:
    using Procedure = std::function<intptr_t(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

    struct Options {
        std::string title;  // UTF-8
        bool withDisplay = true;
        bool fullScreen = false;
        int32_t left = 0;
        int32_t top = 0;
    };

    // Null when a display was asked for and no window can be made.
    static std::unique_ptr<CMainWindow> Create(const Options& options);
    ~CMainWindow();
    CMainWindow(const CMainWindow&) = delete;
    CMainWindow& operator=(const CMainWindow&) = delete;

    void SetProcedure(Procedure procedure) { m_procedure = std::move(procedure); }

    // Takes SDL's waiting events into the queue, then takes (or looks at) the oldest message.
    bool PeekMessage(platform::window::Message* out, bool remove);
    intptr_t Dispatch(const platform::window::Message& message);
    intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    void PostQuit(int exitCode);
    intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Sends WM_DESTROY and closes the window; nothing the second time.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    void Show();
    // Restores a minimised window and brings it to the front.
    void RestoreAndRaise();
    bool IsMinimized() const;
    bool IsFullScreen() const;
    // Where the window sits with its client size: the rectangle the settings keep.
    SWindowRect GetNormalRect() const;
    void SetBusyCursor(bool busy);
    // Without it a close request of the desktop is ignored (the system menu's Close item greyed).
    void EnableClose(bool enabled) { m_closeEnabled = enabled; }
    bool IsCloseEnabled() const { return m_closeEnabled; }

    platform::window::MessageQueue& Queue() { return m_queue; }
    platform::input::InputState& Input() { return m_input; }
    platform::window::Window* PlatformWindow() { return m_window.get(); }

    static constexpr int32_t kClientWidth = 1280;
    static constexpr int32_t kClientHeight = 720;

private:
    CMainWindow() = default;

    platform::window::MessageQueue m_queue;
    // Held shared by every Post from any thread, and alone by the destructor (see there).
    std::shared_mutex m_postsInFlight;
    platform::input::InputState m_input;
    std::unique_ptr<platform::window::Window> m_window;
    std::unique_ptr<platform::window::EventPump> m_pump;
    std::unique_ptr<platform::window::Cursor> m_cursor;
    Procedure m_procedure;
    SWindowRect m_normalRect{0, 0, kClientWidth, kClientHeight};
    bool m_destroyed = false;
    bool m_minimized = false;
    bool m_closeEnabled = true;
};
