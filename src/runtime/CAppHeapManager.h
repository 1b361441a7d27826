#pragma once
#include "runtime/CAppHeap.h"
#include "runtime/SAppMemoryRegions.h"

#include <cstdint>

namespace plume {
class CDX9CriticalSection;
class CExclusiveSafeMemoryAllocator;
class IMemoryAllocator;
}  // namespace plume

// Holds the game heap and the engine allocator of the data jobs (file jobs, content bundles).
class CAppHeapManager {
public:
    CAppHeapManager();
    ~CAppHeapManager();
    CAppHeapManager(const CAppHeapManager&) = delete;
    CAppHeapManager& operator=(const CAppHeapManager&) = delete;

    CAppHeap& GetGameHeap() { return m_gameHeap; }

    // Builds the data allocator over the block (its object lives in the game heap), then gives the game heap
    // its lock when it has none. Needs the engine system. False when something cannot be had.
    bool InitDataAllocator(void* dataBlock, uint32_t size = SAppMemoryRegions::kDataBlockSize);
    // Drops the game heap's lock and tears the data allocator down.
    void ReleaseDataAllocator();

    plume::IMemoryAllocator* GetDataAllocator();

private:
    CAppHeap m_gameHeap;
    uint32_t m_mode = 0;
    void* m_dataRegion = nullptr;
    plume::CExclusiveSafeMemoryAllocator* m_dataAllocator = nullptr;
    plume::CDX9CriticalSection* m_sharedLock = nullptr;
    void* m_allocatorMemory = nullptr;
};

// The process-wide heap manager, made on first use. Making it also hands the game heap to the framework.
CAppHeapManager* GetAppHeapManager();

// Returns a block to the game heap under its lock; null does nothing.
void FreeAppMemory(void* pointer);
