/*
 * Builds a waitable flag from a mutex and a condition variable: Set raises the flag and wakes
 * waiters, and Wait blocks until it sees the flag.
 */
#include "platform/base/Event.h"

#include <chrono>

namespace platform {

void Event::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    if (m_mode == ResetMode::Auto)
        m_changed.notify_one();
    else
        m_changed.notify_all();
}

void Event::Reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (timeoutMs == INFINITE_WAIT) {
        m_changed.wait(lock, [this] { return m_set; });
    } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_set; })) {
        return false;
    }
    // Cleared under the same lock that saw it set, so no second waiter passes on one Set.
    if (m_mode == ResetMode::Auto)
        m_set = false;
    return true;
}

bool Event::IsSet() const {
    std::lock_guard lock(m_mutex);
    return m_set;
}

}  // namespace platform
