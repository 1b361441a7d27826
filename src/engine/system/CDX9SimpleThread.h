#pragma once
#include "engine/system/CResource.h"
#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <cstdint>
#include <memory>

namespace plume {

class CDX9SimpleThread;
using ThreadFunction = int (*)(CDX9SimpleThread* thread, void* userData);

// An engine thread made by CDX9System::CreateThread. It runs its function only after its creator signals
// the start event; the same auto-reset event then serves as the thread's wake event. The thread holds a
// reference on this object while it runs, so its creator may drop its own at any time.
class CDX9SimpleThread final : public CSafeResource {
public:
    // Win32-style exit code while the thread has not ended.
    static constexpr uint32_t STILL_ACTIVE = platform::Thread::STILL_ACTIVE;

    // Lets the thread begin (the first signal of the start event).
    void Start() { m_startEvent->Set(); }
    platform::Event& GetStartEvent() { return *m_startEvent; }

    // Waits without limit for the thread to end; returns its function's result.
    uint32_t Join();

    uint32_t GetThreadId() const { return m_threadId; }
    void* GetUserData() const { return m_userData; }
    bool HasName() const { return m_hasName; }
    const char* GetName() const;
    int GetWin32Priority() const;

    void Destroy() override;

private:
    friend class CDX9System;
    CDX9SimpleThread() = default;
    static uint32_t Entry(void* self);

    uint32_t m_threadId = 0;
    std::unique_ptr<platform::Thread> m_thread;
    std::unique_ptr<platform::Event> m_startEvent;
    bool m_hasName = false;
    void* m_userData = nullptr;
    ThreadFunction m_function = nullptr;
    // The name's characters follow the object in the same allocation.
};

}  // namespace plume
