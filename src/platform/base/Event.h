#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

inline constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;

// A waitable event. An auto-reset event releases one waiter per Set and clears itself when a wait
// consumes it; a manual-reset event stays set, releasing every waiter, until Reset. A Set made before
// anybody waits is never lost.
class Event {
public:
    enum class ResetMode { Auto, Manual };

    explicit Event(ResetMode mode, bool initiallySet = false) : m_mode(mode), m_set(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();

    // Waits until the event is set or the timeout (milliseconds, INFINITE_WAIT for none) runs out.
    // Returns true when the event was set; an auto-reset event is then cleared.
    bool Wait(uint32_t timeoutMs = INFINITE_WAIT);

    // Whether the event is set now, without consuming it.
    bool IsSet() const;

    ResetMode Mode() const { return m_mode; }

private:
    const ResetMode m_mode;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
};

}  // namespace platform
