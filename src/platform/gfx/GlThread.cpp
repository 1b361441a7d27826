/*
 * Commands pass through one queue guarded by m_mutex: callers append and signal m_wake, and the GL
 * thread swaps the whole queue into a local batch and runs it with the mutex released. Two running
 * counts, m_posted and m_finished, let a waiter on m_done tell when its own command has run.
 */
#include "platform/gfx/GlThread.h"

#include "platform/base/Thread.h"
#include "platform/gfx/GlRenderer.h"

namespace platform::gfx {

std::unique_ptr<GlThread> GlThread::Start(SDL_Window* window, std::string* error) {
    std::unique_ptr<GlThread> thread(new GlThread());
    thread->m_thread = std::thread([raw = thread.get(), window] { raw->Run(window); });
    std::unique_lock lock(thread->m_mutex);
    thread->m_done.wait(lock, [&] { return thread->m_started; });
    if (!thread->m_ready) {
        if (error) *error = thread->m_error;
        lock.unlock();
        return nullptr;  // the thread has ended; the destructor joins it
    }
    return thread;
}

GlThread::~GlThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void GlThread::Post(Command command) {
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(std::move(command));
        ++m_posted;
    }
    m_wake.notify_one();
}

// Must not be used from inside a command: the GL thread would wait for a count that it raises only
// after the batch ends.
void GlThread::Call(const Command& command) {
    uint64_t ticket;
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
        // The ticket is the command's place in the posting order. If commands 4 to 6 form one
        // batch, m_finished jumps from 3 to 6, so the holder of ticket 5 has to test with >=.
        ticket = ++m_posted;
    }
    m_wake.notify_one();
    std::unique_lock lock(m_mutex);
    m_done.wait(lock, [&] { return m_finished >= ticket; });
}

void GlThread::Run(SDL_Window* window) {
    Thread::SetCurrentThreadName("GL");
    std::string error;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(window, &error);
    {
        std::lock_guard lock(m_mutex);
        m_started = true;
        m_ready = renderer != nullptr;
        m_error = error;
    }
    m_done.notify_all();
    if (!renderer) return;

    std::deque<Command> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_commands.empty(); });
            // Stopping needs an empty queue too, so commands posted before destruction still run.
            if (m_commands.empty() && m_stop) break;
            batch.swap(m_commands);
        }
        const size_t count = batch.size();
        for (Command& command : batch) command(*renderer);
        batch.clear();
        {
            std::lock_guard lock(m_mutex);
            m_finished += count;
        }
        m_done.notify_all();
    }
    renderer.reset();
}

}  // namespace platform::gfx
