/*
 * Implements a first-in, first-out message queue in which one mutex guards the deque and a
 * condition variable wakes waiting threads.
 */
#include "platform/window/MessageQueue.h"

#include "platform/base/Clock.h"

#include <chrono>

namespace platform::window {

void MessageQueue::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard lock(m_mutex);
        // The time is read under the lock, so messages are stamped in queue order.
        m_messages.push_back(Message{message, wParam, lParam, GetTickCount()});
    }
    m_posted.notify_all();
}

void MessageQueue::PostQuit(int exitCode) {
    // Widening through intptr_t keeps the sign: -1 becomes all ones, and casting wParam back to
    // int gives -1 again.
    Post(WM_QUIT, static_cast<uintptr_t>(static_cast<intptr_t>(exitCode)), 0);
}

bool MessageQueue::Peek(Message* out, bool remove) {
    std::lock_guard lock(m_mutex);
    if (m_messages.empty()) return false;
    if (out) *out = m_messages.front();
    if (remove) m_messages.pop_front();
    return true;
}

bool MessageQueue::Wait(Message* out, uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    // The predicate covers messages queued before the wait and spurious wake-ups.
    if (!m_posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_messages.empty(); }))
        return false;
    if (out) *out = m_messages.front();
    m_messages.pop_front();
    return true;
}

size_t MessageQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

}  // namespace platform::window
