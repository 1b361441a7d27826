#pragma once
#include "engine/system/CDX9SimpleThread.h"
#include "engine/system/CResource.h"
#include "engine/memory/CSafeMemoryAllocator.h"
#include "engine/fs/S_FS_CONFIG.h"
#include "platform/base/CriticalSection.h"

#include <cstdint>

namespace plume {

class CDX9CriticalSection;
class CFileSystem;
class CDX9System;

// What the system is built with: the file system's configuration and, normally null, an existing system
// object to share.
struct S_SYSTEM_CONFIG {
    S_FS_CONFIG fileSystem;
    CDX9System* existingSystem = nullptr;
};

// Engine thread priority levels (0-6).
enum E_THREAD_PRIORITY_LEVEL : int {
    THREAD_PRIORITY_LEVEL_IDLE = 0,
    THREAD_PRIORITY_LEVEL_LOWEST = 1,
    THREAD_PRIORITY_LEVEL_BELOW_NORMAL = 2,
    THREAD_PRIORITY_LEVEL_NORMAL = 3,
    THREAD_PRIORITY_LEVEL_ABOVE_NORMAL = 4,
    THREAD_PRIORITY_LEVEL_HIGHEST = 5,
    THREAD_PRIORITY_LEVEL_TIME_CRITICAL = 6,
};

// The engine's process-wide system object. It lives in the last bytes of the block given to Create and
// manages the rest of the block with its allocator; it owns the reference, allocator and global locks, the
// counter frequency and the file system.
class CDX9System final : public CSafeResource {
public:
    // Creates the system over the block, or takes another reference on the existing one. Null when the block
    // is too small or the file system cannot be built (nothing is left behind then).
    static CDX9System* Create(void* block, uint32_t size, const S_SYSTEM_CONFIG* config = nullptr);
    static CDX9System* GetInstance();

    void Destroy() override;

    IMemoryAllocator* GetAllocator() { return m_allocator; }
    platform::CriticalSection& ReferenceLock() { return m_referenceLock; }
    platform::CriticalSection& AllocatorLock() { return m_allocatorLock; }
    // leave = false enters the global lock, true leaves it.
    void GlobalLock(bool leave);

    CFileSystem* GetFileSystem() { return m_fileSystem; }

    bool UsesHighResolutionCounter() const { return m_highResolutionCounter != 0; }
    int64_t GetCounterFrequency() const { return m_counterFrequency; }

    CDX9CriticalSection* CreateCriticalSection();
    void DestroyCriticalSection(CDX9CriticalSection* section);

    // Makes a thread that waits for its start event before running threadFunction. priorityLevel is 0-6;
    // name may be null. Null when memory, the event or the thread cannot be had.
    CDX9SimpleThread* CreateThread(ThreadFunction threadFunction, void* userData, uint32_t stackSize,
                                   int priorityLevel, uint32_t reserved, const char* name);
    void DestroyThread(CDX9SimpleThread* thread);

    // The Win32-style priority each engine level sets.
    static int Win32PriorityOfLevel(int level);

private:
    CDX9System();
    ~CDX9System() override = default;
    bool Initialize(void* region, uint32_t regionSize, const S_SYSTEM_CONFIG& config);

    uint8_t m_processorIdAvailable = 0;
    uint8_t m_timeStampCounter = 0;
    uint8_t m_highResolutionCounter = 0;
    int64_t m_counterFrequency = 1000;
    IMemoryAllocator* m_allocator;
    CSafeMemoryAllocator m_safeAllocator;
    platform::CriticalSection m_referenceLock;
    platform::CriticalSection m_allocatorLock;
    platform::CriticalSection m_globalLock;
    CFileSystem* m_fileSystem = nullptr;
};

// Ticks of the engine's counter; milliseconds = (t1 - t0) x 1000 / GetCounterFrequency().
int64_t GetPerformanceCounter();

}  // namespace plume
