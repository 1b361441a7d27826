#pragma once
#include <cstdint>
#include <functional>

namespace plume {
class CDX9CriticalSection;
class CDX9SimpleThread;
}  // namespace plume

// Runs a background job on request: each Wake runs the job once more on the worker's thread. The worker
// reports idle only when no job runs and none is waiting, so a Wake that arrives while the job runs is
// counted and served before the worker says it is idle.
class CWorkerThread {
public:
    using Job = std::function<void()>;

    CWorkerThread() = default;
    ~CWorkerThread() { Stop(); }
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Makes the thread (parked until the first Wake) and the worker's lock. priority is the engine's level
    // 0-6. False when the engine system, the lock or the thread cannot be had, or when already started.
    bool Start(Job job, const char* threadName, uint32_t reserved, int priority, uint32_t stackSize);
    // Runs the job once more. Does nothing on a worker that was never started.
    void Wake();
    bool IsIdle();
    // Polls IsIdle, giving up the time slice between polls.
    void WaitUntilIdle();
    // Waits for the job to finish, ends the thread and drops the thread and the lock. Nothing when there is
    // no thread.
    void Stop();

    bool IsStarted() const { return m_thread != nullptr; }

private:
    static int ThreadRoutine(plume::CDX9SimpleThread* thread, void* self);
    int Run(plume::CDX9SimpleThread* thread);
    void Enter();
    void Leave();

    plume::CDX9SimpleThread* m_thread = nullptr;
    plume::CDX9CriticalSection* m_lock = nullptr;
    Job m_job;
    uint8_t m_idle = 0;
    uint8_t m_quit = 0;
    uint32_t m_pendingWakes = 0;  // wakes whose job has not started yet
};
