/*
 * Joins a platform window to a message queue and a replaceable procedure. PeekMessage pumps
 * desktop events into the queue, Dispatch hands a message to Send, and Send calls the procedure,
 * or the default one when none is set. Without a display the window, pump and cursor stay null,
 * and the methods that use them check for that. Destroy leaves the same state behind, while the
 * queue lives on until the destructor.
 */
#include "app/program/CMainWindow.h"

#include "platform/window/Cursor.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"

using platform::window::Message;

std::unique_ptr<CMainWindow> CMainWindow::Create(const Options& options) {
    std::unique_ptr<CMainWindow> result(new CMainWindow());
    result->m_normalRect = {options.left, options.top, options.left + kClientWidth, options.top + kClientHeight};
    if (!options.withDisplay)
        return result;
    platform::window::Window::Options windowOptions;
    windowOptions.title = options.title;
    windowOptions.clientWidth = kClientWidth;
    windowOptions.clientHeight = kClientHeight;
    windowOptions.fullScreen = options.fullScreen;
    // Made hidden, so that it can be moved to its place before Show.
    windowOptions.visible = false;
    result->m_window = platform::window::Window::Create(windowOptions);
    if (result->m_window == nullptr)
        return nullptr;
    if (!options.fullScreen)
        result->m_window->SetPosition(options.left, options.top);
    result->m_pump = std::make_unique<platform::window::EventPump>(*result->m_window, result->m_queue, result->m_input);
    result->m_cursor = std::make_unique<platform::window::Cursor>();
    return result;
}

CMainWindow::~CMainWindow() {
    // A post from another thread may still be waking the queue's waiters after its message was taken and
    // the program began to close: the queue goes only once every post in flight has finished.
    { std::unique_lock<std::shared_mutex> wait(m_postsInFlight); }
    // The pump was built on the window and the queue, so it goes before either of them.
    m_pump.reset();
    m_cursor.reset();
    m_window.reset();
}

bool CMainWindow::PeekMessage(Message* out, bool remove) {
    // The pump is gone after Destroy, yet messages already queued, the quit message among them,
    // can still be taken.
    if (m_pump != nullptr)
        m_pump->Pump();
    return m_queue.Peek(out, remove);
}

intptr_t CMainWindow::Dispatch(const Message& message) { return Send(message.message, message.wParam, message.lParam); }

intptr_t CMainWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Noted before the procedure runs, so IsMinimized has an answer when there is no platform
    // window to ask.
    if (message == platform::window::WM_SIZE)
        m_minimized = wParam == platform::window::SIZE_MINIMIZED;
    if (m_procedure)
        return m_procedure(message, wParam, lParam);
    return DefaultProcedure(message, wParam, lParam);
}

void CMainWindow::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::shared_lock<std::shared_mutex> post(m_postsInFlight);
    m_queue.Post(message, wParam, lParam);
}

void CMainWindow::PostQuit(int exitCode) {
    std::shared_lock<std::shared_mutex> post(m_postsInFlight);
    m_queue.PostQuit(exitCode);
}

intptr_t CMainWindow::DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
    case platform::window::WM_CLOSE:
        Destroy();
        return 0;
    case WM_SYSCOMMAND:
        // Sent rather than destroying directly, so that the procedure gets WM_CLOSE first and can
        // ask the user or refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE && m_closeEnabled)
            Send(platform::window::WM_CLOSE);
        return 0;
    default:
        return 0;
    }
}

void CMainWindow::Destroy() {
    if (m_destroyed)
        return;
    // The rectangle is read before the window goes, for the settings written at exit.
    m_normalRect = GetNormalRect();
    // Set before WM_DESTROY is sent, so a Destroy called by its handler returns at once. The
    // window still exists during that message.
    m_destroyed = true;
    Send(platform::window::WM_DESTROY);
    m_pump.reset();
    m_cursor.reset();
    m_window.reset();
}

void CMainWindow::Show() {
    if (m_window != nullptr)
        m_window->Show();
}

void CMainWindow::RestoreAndRaise() {
    if (m_window == nullptr)
        return;
    if (m_window->IsMinimized())
        m_window->Restore();
    m_window->Raise();
}

bool CMainWindow::IsMinimized() const {
    if (m_window != nullptr)
        return m_window->IsMinimized();
    return m_minimized;
}

bool CMainWindow::IsFullScreen() const { return m_window != nullptr && m_window->IsFullScreen(); }

SWindowRect CMainWindow::GetNormalRect() const {
    // In these states the window's own position is not the normal one, so the last rectangle
    // stored is given. Otherwise a window at 100, 50 gives 100, 50, 1380, 770.
    if (m_window == nullptr || m_window->IsFullScreen() || m_window->IsMinimized())
        return m_normalRect;
    int x = 0, y = 0;
    m_window->GetPosition(&x, &y);
    return {x, y, x + kClientWidth, y + kClientHeight};
}

void CMainWindow::SetBusyCursor(bool busy) {
    if (m_cursor != nullptr)
        m_cursor->Set(busy ? platform::window::Cursor::Shape::Wait : platform::window::Cursor::Shape::Arrow);
}
