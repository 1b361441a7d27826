#pragma once
#include <mutex>

namespace platform {

// A recursive lock with no timeout, entered and left explicitly by its owner thread, as the engine's
// critical sections are. The same thread may enter it again; each Enter needs its Leave.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { m_mutex.lock(); }
    bool TryEnter() { return m_mutex.try_lock(); }
    void Leave() { m_mutex.unlock(); }

    // BasicLockable, so that std::lock_guard and std::unique_lock work on it.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for the lifetime of the scope.
class ScopedCriticalSection {
public:
    explicit ScopedCriticalSection(CriticalSection& section) : m_section(section) { m_section.Enter(); }
    ~ScopedCriticalSection() { m_section.Leave(); }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& m_section;
};

}  // namespace platform
