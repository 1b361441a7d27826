/*
 * Runs the engine's one system object, which sits at the top end of a block its creator supplies
 * while its allocator manages the space below. Create adopts a given system, shares the current
 * one or builds one through Initialize, which also picks the clock that GetPerformanceCounter
 * reads and can bring up a file system. Locks and threads come from the same allocator and return
 * to it through the singleton, so they must be gone before the system's last reference is.
 */
#include "engine/system/CDX9System.h"

#include "engine/system/CDX9CriticalSection.h"
#include "engine/fs/CFileSystem.h"
#include "engine/system/EngineObject.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace plume {
namespace {

CDX9System* g_system = nullptr;

// Bit 4 of EDX from CPUID leaf 1 reports the time stamp counter; a failed query counts as no
// counter.
void DetectProcessorCounter(uint8_t* idAvailable, uint8_t* timeStamp) {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    *idAvailable = 1;  // every x86-64 processor identifies itself
    *timeStamp = (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (edx & (1u << 4)) != 0) ? 1 : 0;
#else
    // Other processors have no identification function; their monotonic clock serves as the counter.
    *idAvailable = 0;
    *timeStamp = 1;
#endif
}

}  // namespace

CDX9System::CDX9System() : m_allocator(&m_safeAllocator), m_safeAllocator(&m_allocatorLock) {
    // A system object starts at 0 and reaches 1 once initialised.
    m_refCount = 0;
}

CDX9System* CDX9System::GetInstance() { return g_system; }

CDX9System* CDX9System::Create(void* block, uint32_t size, const S_SYSTEM_CONFIG* config) {
    // A system passed in the config wins even over a current singleton, and the block is then
    // ignored.
    if (config != nullptr && config->existingSystem != nullptr) {
        g_system = config->existingSystem;
        g_system->AddRef();
        return g_system;
    }
    if (g_system != nullptr) {
        g_system->AddRef();
        return g_system;
    }
    // Aligning down moves the object by at most alignof - 1 bytes, so this margin keeps it inside
    // the block with a non-empty region below it.
    if (block == nullptr || size <= sizeof(CDX9System) + alignof(CDX9System))
        return nullptr;

    auto* bytes = static_cast<uint8_t*>(block);
    uintptr_t place = reinterpret_cast<uintptr_t>(bytes + size - sizeof(CDX9System));
    // Rounds down, never up, so the object cannot run past the block's end: with an alignment of
    // 16, 0x1F38 becomes 0x1F30.
    place &= ~(uintptr_t{alignof(CDX9System)} - 1);
    auto* system = new (reinterpret_cast<void*>(place)) CDX9System();
    g_system = system;

    const S_SYSTEM_CONFIG defaults;
    const uint32_t regionSize = static_cast<uint32_t>(place - reinterpret_cast<uintptr_t>(bytes));
    // On failure Initialize has already destroyed the object, so it must not be touched here.
    if (!system->Initialize(block, regionSize, config != nullptr ? *config : defaults))
        return nullptr;
    return system;
}

bool CDX9System::Initialize(void* region, uint32_t regionSize, const S_SYSTEM_CONFIG& config) {
    DetectProcessorCounter(&m_processorIdAvailable, &m_timeStampCounter);
    int64_t frequency = 0;
    if (m_processorIdAvailable && m_timeStampCounter && platform::QueryPerformanceFrequency(&frequency)) {
        m_counterFrequency = frequency;
        m_highResolutionCounter = 1;
    } else {
        // 1000 ticks per second matches the millisecond clock that GetPerformanceCounter falls
        // back to.
        m_counterFrequency = 1000;
        m_highResolutionCounter = 0;
    }

    if (region != nullptr && regionSize != 0)
        m_safeAllocator.Init(region, regionSize, 4, 4, 16);

    {
        platform::ScopedCriticalSection lock(m_referenceLock);
        // Must come before the file system step, whose failure path relies on a single Release
        // reaching 0.
        m_refCount = 1;
    }

    // Zero flags mean no file system is wanted, which still counts as success.
    if (config.fileSystem.flags == 0)
        return true;

    const uint32_t required = CFileSystem::GetRequiredSize(config.fileSystem);
    const S_ALLOC_ATTR attr(USAGE_TAG_SYSTEM);
    void* buffer = m_allocator->Allocate(required, &attr);
    CFileSystem* fileSystem = nullptr;
    if (buffer != nullptr && CFileSystem::Create(&fileSystem, config.fileSystem, buffer, required) == 0) {
        m_fileSystem = fileSystem;
        return true;
    }
    m_allocator->Free(buffer);
    Release();  // reaches 0: Destroy clears the singleton
    return false;
}

void CDX9System::Destroy() {
    if (m_fileSystem != nullptr) {
        // Shutdown hands back the buffer given to CFileSystem::Create; it has to be freed before
        // Term ends the allocator.
        void* buffer = m_fileSystem->Shutdown();
        m_allocator->Free(buffer);
        m_fileSystem = nullptr;
    }
    m_safeAllocator.Term();
    if (g_system == this)
        g_system = nullptr;
    // The object lives inside its creator's block: it is destroyed in place, never freed.
    this->~CDX9System();
}

// The flag reads backwards from the name: false enters, true leaves.
void CDX9System::GlobalLock(bool leave) {
    if (leave)
        m_globalLock.Leave();
    else
        m_globalLock.Enter();
}

CDX9CriticalSection* CDX9System::CreateCriticalSection() {
    return NewEngineObject<CDX9CriticalSection>(m_allocator, USAGE_TAG_SYSTEM);
}

void CDX9System::DestroyCriticalSection(CDX9CriticalSection* section) { DeleteEngineObject(m_allocator, section); }

// Out-of-range levels are clamped: -2 gives idle, 3 normal and 9 time critical.
int CDX9System::Win32PriorityOfLevel(int level) {
    static constexpr int priorities[7] = {
        platform::Thread::PRIORITY_IDLE,         platform::Thread::PRIORITY_LOWEST,
        platform::Thread::PRIORITY_BELOW_NORMAL, platform::Thread::PRIORITY_NORMAL,
        platform::Thread::PRIORITY_ABOVE_NORMAL, platform::Thread::PRIORITY_HIGHEST,
        platform::Thread::PRIORITY_TIME_CRITICAL,
    };
    return priorities[std::clamp(level, 0, 6)];
}

CDX9SimpleThread* CDX9System::CreateThread(ThreadFunction threadFunction, void* userData, uint32_t stackSize,
                                           int priorityLevel, uint32_t /*reserved*/, const char* name) {
    if (threadFunction == nullptr)
        return nullptr;
    // The length includes the terminator, so 0 means no name, while an empty name still takes one
    // byte.
    const size_t nameLength = name != nullptr ? std::strlen(name) + 1 : 0;
    if (nameLength > 0xFFFF)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_SYSTEM);
    void* memory = m_allocator->AllocateZeroed(static_cast<uint32_t>(sizeof(CDX9SimpleThread) + nameLength), &attr);
    if (memory == nullptr)
        return nullptr;
    auto* thread = new (memory) CDX9SimpleThread();
    thread->m_userData = userData;
    thread->m_function = threadFunction;
    thread->m_startEvent = std::make_unique<platform::Event>(platform::Event::ResetMode::Auto);
    if (nameLength > 0) {
        std::memcpy(reinterpret_cast<char*>(thread + 1), name, nameLength);
        thread->m_hasName = true;
    }

    // Starting suspended leaves time to set the priority, id and reference count before Entry can
    // run.
    thread->m_thread = platform::Thread::CreateSuspended(&CDX9SimpleThread::Entry, thread, stackSize);
    if (thread->m_thread == nullptr) {
        // No thread will run, so the object is deleted directly instead of through its reference
        // count.
        DeleteEngineObject(m_allocator, thread);
        return nullptr;
    }
    thread->m_thread->SetPriority(Win32PriorityOfLevel(priorityLevel));
    thread->m_threadId = thread->m_thread->GetId();
    // One reference for the creator and one for the running thread, both in place before it can run.
    thread->m_refCount = 2;
    // Entry now runs but waits on the start event, so the function begins only after Start.
    thread->m_thread->Resume();
    return thread;
}

void CDX9System::DestroyThread(CDX9SimpleThread* thread) { DeleteEngineObject(m_allocator, thread); }

int64_t GetPerformanceCounter() {
    const CDX9System* system = CDX9System::GetInstance();
    int64_t ticks = 0;
    if ((system == nullptr || system->UsesHighResolutionCounter()) && platform::QueryPerformanceCounter(&ticks))
        return ticks;
    return platform::MillisecondsSinceStart();
}

}  // namespace plume
