#include "engine/system/CDX9SimpleThread.h"

#include "engine/system/CDX9System.h"

namespace plume {

const char* CDX9SimpleThread::GetName() const {
    return m_hasName ? reinterpret_cast<const char*>(this + 1) : nullptr;
}

int CDX9SimpleThread::GetWin32Priority() const { return m_thread->GetPriority(); }

uint32_t CDX9SimpleThread::Join() {
    m_thread->Wait(platform::INFINITE_WAIT);
    return m_thread->GetExitCode();
}

uint32_t CDX9SimpleThread::Entry(void* self) {
    auto* thread = static_cast<CDX9SimpleThread*>(self);
    // The reference this thread holds was taken for it by CreateThread before the thread could run.
    if (thread->m_hasName)
        platform::Thread::SetCurrentThreadName(thread->GetName());
    thread->m_startEvent->Wait();
    const int result = thread->m_function(thread, thread->m_userData);
    thread->Release();
    return static_cast<uint32_t>(result);
}

void CDX9SimpleThread::Destroy() { CDX9System::GetInstance()->DestroyThread(this); }

}  // namespace plume
