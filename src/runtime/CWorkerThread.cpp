/*
 * Runs a stored job on a background thread, once for each counted wake. Wake raises m_pendingWakes
 * under the lock and signals the thread's start event; Run takes one wake off the count, runs the
 * job outside the lock and parks when the count is zero. Stop waits for idle, sets m_quit and
 * signals again so that the thread can leave its loop and be joined.
 */
#include "runtime/CWorkerThread.h"

#include "engine/system/CDX9CriticalSection.h"
#include "engine/system/CDX9SimpleThread.h"
#include "engine/system/CDX9System.h"
#include "platform/base/Clock.h"

#include <utility>

void CWorkerThread::Enter() {
    if (m_lock != nullptr)
        m_lock->Enter();
    else
        plume::CDX9System::GetInstance()->GlobalLock(false);
}

void CWorkerThread::Leave() {
    if (m_lock != nullptr)
        m_lock->Leave();
    else
        plume::CDX9System::GetInstance()->GlobalLock(true);
}

bool CWorkerThread::Start(Job job, const char* threadName, uint32_t reserved, int priority, uint32_t stackSize) {
    plume::CDX9System* system = plume::CDX9System::GetInstance();
    if (system == nullptr || m_thread != nullptr)
        return false;
    m_idle = 1;
    m_quit = 0;
    m_pendingWakes = 0;
    m_job = std::move(job);
    // The lock exists before the thread, which takes it as soon as it runs.
    if (m_lock == nullptr)
        m_lock = system->CreateCriticalSection();
    if (m_lock == nullptr)
        return false;
    m_thread = system->CreateThread(&CWorkerThread::ThreadRoutine, this, stackSize, priority, reserved, threadName);
    if (m_thread == nullptr) {
        m_lock->Release();
        m_lock = nullptr;
        return false;
    }
    return true;
}

int CWorkerThread::ThreadRoutine(plume::CDX9SimpleThread* thread, void* self) {
    return static_cast<CWorkerThread*>(self)->Run(thread);
}

int CWorkerThread::Run(plume::CDX9SimpleThread* thread) {
    for (;;) {
        Enter();
        if (m_quit != 0) {
            m_idle = 1;
            Leave();
            return 0;
        }
        // The count decides whether the job runs, not the event: a signal that finds nothing
        // pending only leads back to the wait.
        if (m_pendingWakes == 0) {
            m_idle = 1;
            Leave();
            thread->GetStartEvent().Wait();
            continue;
        }
        // m_idle stays 0 across jobs. With two Wakes during a job the count is 2, the job runs
        // twice more, and only the pass that finds 0 reports idle.
        --m_pendingWakes;
        Leave();
        if (m_job)
            m_job();
    }
}

void CWorkerThread::Wake() {
    if (m_thread == nullptr)
        return;
    Enter();
    // Cleared here rather than by the worker, so a WaitUntilIdle right after Wake cannot see the
    // old idle state.
    m_idle = 0;
    ++m_pendingWakes;
    Leave();
    // The first signal lets the parked thread begin; later ones wake it from its wait.
    m_thread->GetStartEvent().Set();
}

bool CWorkerThread::IsIdle() {
    if (m_thread == nullptr)
        return true;
    Enter();
    const bool idle = m_idle != 0;
    Leave();
    return idle;
}

void CWorkerThread::WaitUntilIdle() {
    while (!IsIdle())
        platform::Sleep(0);
}

// Must not be called from the job itself: m_idle is 0 while it runs, so the wait would not end.
void CWorkerThread::Stop() {
    if (plume::CDX9System::GetInstance() == nullptr) {
        // The engine system is gone, and the thread and lock objects with its memory.
        m_thread = nullptr;
        m_lock = nullptr;
        return;
    }
    if (m_thread != nullptr) {
        // Run tests m_quit before the count, so quitting without this wait would drop wakes still
        // pending.
        WaitUntilIdle();
        Enter();
        m_quit = 1;
        Leave();
        m_thread->GetStartEvent().Set();
        m_thread->Join();
        m_thread->Release();
        m_thread = nullptr;
    }
    if (m_lock != nullptr) {
        m_lock->Release();
        m_lock = nullptr;
    }
}
