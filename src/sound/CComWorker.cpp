/*
 * Hands functions from callers to a single worker thread and blocks each caller until its function
 * has run. m_callers admits one Run or Stop at a time, while m_mutex guards the hand-over through
 * m_pending, m_done and m_quit.
 */
#include "sound/CComWorker.h"

#include <system_error>
#include <utility>

namespace sonel {

CComWorker::~CComWorker() { Stop(); }

bool CComWorker::Start() {
    if (m_thread.joinable())
        return true;
    // Main needs this mutex first, so m_thread is assigned before any handed-over function can ask
    // IsWorkerThread.
    std::lock_guard lock(m_mutex);
    m_quit = false;
    m_done = true;
    m_pending = nullptr;
    try {
        m_thread = std::thread(&CComWorker::Main, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CComWorker::Stop() {
    // Waits for a Run in progress. Calling Stop from a function on the worker would deadlock,
    // since its caller holds m_callers.
    std::lock_guard callers(m_callers);
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CComWorker::Run(const std::function<void()>& function) {
    if (IsWorkerThread()) {  // a call made from a call already on the worker
        function();
        return;
    }
    std::unique_lock callers(m_callers);
    if (!m_thread.joinable()) {
        callers.unlock();  // no worker: the caller's own thread runs it, holding nothing of ours
        function();
        return;
    }
    std::unique_lock lock(m_mutex);
    // A pointer is enough because the caller stays blocked here, keeping the function alive until
    // m_done.
    m_pending = &function;
    m_done = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_done; });
}

void CComWorker::Main() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_pending != nullptr; });
        if (m_quit)
            return;
        // Cleared on taking, so the next wait does not run it twice.
        const std::function<void()>* function = std::exchange(m_pending, nullptr);
        lock.unlock();
        (*function)();
        lock.lock();
        m_done = true;
        m_changed.notify_all();
    }
}

}  // namespace sonel
