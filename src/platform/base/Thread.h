#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A native thread that is created suspended: its function does not run until Resume. The object may be
// destroyed while the thread runs (the thread goes on by itself, like closing a thread handle); a thread
// that was never resumed then ends without running its function.
class Thread {
public:
    using Function = uint32_t (*)(void* argument);

    // Exit code reported while the thread still runs.
    static constexpr uint32_t STILL_ACTIVE = 0x103;

    // Win32-style priorities that the engine's seven levels map to.
    static constexpr int PRIORITY_IDLE = -15;
    static constexpr int PRIORITY_LOWEST = -2;
    static constexpr int PRIORITY_BELOW_NORMAL = -1;
    static constexpr int PRIORITY_NORMAL = 0;
    static constexpr int PRIORITY_ABOVE_NORMAL = 1;
    static constexpr int PRIORITY_HIGHEST = 2;
    static constexpr int PRIORITY_TIME_CRITICAL = 15;

    // stackSize 0 takes the system's default; smaller sizes are raised to the system's minimum.
    // Returns null when no thread can be made.
    static std::unique_ptr<Thread> CreateSuspended(Function function, void* argument, size_t stackSize);

    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Lets the thread run its function. Returns false when it was resumed already.
    bool Resume();

    // Best effort: raising a priority needs rights the process may not have, and then nothing changes.
    bool SetPriority(int win32Priority);
    int GetPriority() const;

    // Waits until the thread's function has returned (timeout in milliseconds, INFINITE_WAIT for none).
    bool Wait(uint32_t timeoutMs) const;

    // The function's result once it has returned, STILL_ACTIVE before.
    uint32_t GetExitCode() const;

    uint32_t GetId() const;

    // Names the calling thread for debuggers and tools (long names are cut to what the system keeps).
    static void SetCurrentThreadName(const char* name);
    static uint32_t GetCurrentThreadId();

    struct State;  // shared by the object and the running thread

private:
    explicit Thread(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

}  // namespace platform
