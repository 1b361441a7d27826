/*
 * Runs a function on a detached pthread that is held back until Resume. CreateSuspended makes a
 * State shared by the Thread object and the new thread, starts ThreadMain and waits until it has
 * published its id. ThreadMain then sleeps until Resume or the destructor wakes it. Waiting, exit
 * codes and priorities go through that State under its mutex, so either side may go away first.
 */
#include "platform/base/Thread.h"

#include "platform/base/Event.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace platform {

// The function and its argument are set before the thread starts and do not change afterwards, so
// ThreadMain reads them without the lock. The fields below the mutex are guarded by it.
struct Thread::State {
    Function function = nullptr;
    void* argument = nullptr;

    std::mutex mutex;
    std::condition_variable changed;
    bool idKnown = false;
    bool resumed = false;
    bool abandoned = false;  // the owner went away before resuming: end without running
    bool finished = false;
    uint32_t id = 0;
    uint32_t exitCode = STILL_ACTIVE;
    int priority = PRIORITY_NORMAL;
};

namespace {

// Linux niceness for each Win32-style priority; unknown values take the nearest level below them.
int NicenessFor(int win32Priority) {
    if (win32Priority <= -15) return 19;
    if (win32Priority <= -2) return 10;
    if (win32Priority == -1) return 5;
    if (win32Priority == 0) return 0;
    if (win32Priority == 1) return -5;
    if (win32Priority < 15) return -10;
    return -15;
}

void* ThreadMain(void* raw) {
    // The thread owns one reference to the shared state for its whole life.
    auto* holder = static_cast<std::shared_ptr<Thread::State>*>(raw);
    std::shared_ptr<Thread::State> state = std::move(*holder);
    delete holder;

    {
        std::unique_lock lock(state->mutex);
        state->id = Thread::GetCurrentThreadId();
        state->idKnown = true;
        state->changed.notify_all();
        // Waiting releases the mutex, and only then can CreateSuspended see the id and return.
        state->changed.wait(lock, [&] { return state->resumed || state->abandoned; });
        if (!state->resumed) {
            state->finished = true;
            state->changed.notify_all();
            return nullptr;
        }
    }

    // Runs without the mutex, so the owner can query the thread or set its priority meanwhile.
    const uint32_t result = state->function(state->argument);

    {
        std::lock_guard lock(state->mutex);
        // Set together with finished under one lock, so whoever sees finished also reads the final
        // code.
        state->exitCode = result;
        state->finished = true;
    }
    state->changed.notify_all();
    return nullptr;
}

}  // namespace

Thread::Thread(std::shared_ptr<State> state) : m_state(std::move(state)) {}

Thread::~Thread() {
    // The guard unlocks at the end of the body, before m_state drops its reference, so the mutex
    // outlives the lock.
    std::lock_guard lock(m_state->mutex);
    if (!m_state->resumed) {
        m_state->abandoned = true;
        m_state->changed.notify_all();
    }
}

std::unique_ptr<Thread> Thread::CreateSuspended(Function function, void* argument, size_t stackSize) {
    if (function == nullptr)
        return nullptr;
    auto state = std::make_shared<State>();
    state->function = function;
    state->argument = argument;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return nullptr;
    // Nobody joins the thread: Wait watches the State instead, and the system reclaims a detached
    // thread by itself.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize != 0) {
        const size_t minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
        size_t size = stackSize < minimum ? minimum : stackSize;
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages: with 4096-byte pages, 20000 becomes 20480.
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attributes, size);
    }

    // pthread_create passes a single raw pointer, so the thread's reference travels in a heap box.
    // ThreadMain deletes the box, or the failure branch below does when no thread was made.
    auto* holder = new std::shared_ptr<State>(state);
    pthread_t handle;
    const int created = pthread_create(&handle, &attributes, ThreadMain, holder);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete holder;
        return nullptr;
    }

    // The id is known only once the thread runs; it publishes it before it waits to be resumed.
    {
        std::unique_lock lock(state->mutex);
        state->changed.wait(lock, [&] { return state->idKnown; });
    }
    return std::unique_ptr<Thread>(new Thread(std::move(state)));
}

bool Thread::Resume() {
    {
        std::lock_guard lock(m_state->mutex);
        // The flag is never cleared again, so the function runs at most once.
        if (m_state->resumed)
            return false;
        m_state->resumed = true;
    }
    m_state->changed.notify_all();
    return true;
}

bool Thread::SetPriority(int win32Priority) {
    std::lock_guard lock(m_state->mutex);
    m_state->priority = win32Priority;
    // The id of a finished thread may already belong to another one, so the system is not asked.
    if (m_state->finished)
        return true;
    // Per-thread niceness on Linux; refused raises are ignored (best effort).
    setpriority(PRIO_PROCESS, static_cast<id_t>(m_state->id), NicenessFor(win32Priority));
    return true;
}

int Thread::GetPriority() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->priority;
}

bool Thread::Wait(uint32_t timeoutMs) const {
    std::unique_lock lock(m_state->mutex);
    auto finished = [&] { return m_state->finished; };
    if (timeoutMs == INFINITE_WAIT) {
        m_state->changed.wait(lock, finished);
        return true;
    }
    return m_state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished);
}

uint32_t Thread::GetExitCode() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->finished ? m_state->exitCode : STILL_ACTIVE;
}

uint32_t Thread::GetId() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->id;
}

void Thread::SetCurrentThreadName(const char* name) {
    if (name == nullptr)
        return;
    // Linux keeps 15 characters of a thread's name.
    char shortName[16];
    // strncpy writes no terminator when the name has 15 characters or more, hence the next line.
    std::strncpy(shortName, name, sizeof shortName - 1);
    shortName[sizeof shortName - 1] = '\0';
    pthread_setname_np(pthread_self(), shortName);
}

uint32_t Thread::GetCurrentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

}  // namespace platform
