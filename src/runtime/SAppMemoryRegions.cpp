/*
 * Takes the game's two large memory blocks from the system into one shared record and gives them
 * back.
 */
#include "runtime/SAppMemoryRegions.h"

#include "platform/base/GlobalMemory.h"

SAppMemoryRegions& SAppMemoryRegions::Get() {
    static SAppMemoryRegions regions;
    return regions;
}

bool SAppMemoryRegions::Reserve() {
    SAppMemoryRegions& regions = Get();
    // A block already held is kept, so calling again after a partial failure tries only the
    // missing one.
    if (regions.dataBlock == nullptr)
        regions.dataBlock = platform::GlobalAlloc(platform::GMEM_FIXED, kDataBlockSize);
    if (regions.heapBlock == nullptr) {
        regions.heapBlock = platform::GlobalAlloc(platform::GMEM_FIXED, kHeapBlockSize);
        // The size is non-zero only when the block exists.
        regions.heapBlockSize = regions.heapBlock != nullptr ? kHeapBlockSize : 0;
    }
    return regions.dataBlock != nullptr && regions.heapBlock != nullptr;
}

void SAppMemoryRegions::Release() {
    SAppMemoryRegions& regions = Get();
    platform::GlobalFree(regions.dataBlock);
    platform::GlobalFree(regions.heapBlock);
    regions.dataBlock = nullptr;
    regions.heapBlock = nullptr;
    regions.heapBlockSize = 0;
}
