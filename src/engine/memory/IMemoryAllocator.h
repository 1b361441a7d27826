/*
 * Sets the contract that the plain and the locking allocators share, so a caller can hold either
 * through one pointer. Allocation, resizing and the size queries are left to the implementation,
 * while the zeroed variants have default bodies that call the matching plain allocation and clear
 * the result.
 */
#pragma once
#include "engine/memory/MemoryTypes.h"

#include <cstdint>

namespace plume {

class CMemoryAllocator;

// Every engine allocation goes through this interface; sizes are bytes, pointers are payloads.
class IMemoryAllocator {
public:
    virtual ~IMemoryAllocator() = default;
    virtual uint32_t GetLargestFreeSize() = 0;
    virtual uint32_t GetUsedSizeByTag(uint16_t tag) = 0;
    virtual uint32_t GetUsedSize() = 0;
    virtual uint32_t GetHeapSize() = 0;
    virtual void* Allocate(uint32_t size, const S_ALLOC_ATTR* attr) = 0;
    virtual void* AllocateZeroed(uint32_t size, const S_ALLOC_ATTR* attr);
    virtual void* AllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) = 0;
    virtual void* AllocateAlignedZeroed(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr);
    virtual void* Reallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) = 0;
    virtual void* ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) = 0;
    virtual void Free(void* block) = 0;
    virtual int32_t GetUsedBlockCount() = 0;
    virtual uint32_t GetPeakUsedSize() = 0;
    virtual void ResetPeak() = 0;
    virtual uint32_t GetBlockSize(const void* block) = 0;
    virtual bool IsThreadSafe() = 0;
    virtual const S_BLOCK_ATTR* GetBlockAttribute(const void* block) = 0;
    // Null unless the implementation has a CMemoryAllocator to expose. Calls made through that
    // pointer skip any locking the wrapper adds.
    virtual CMemoryAllocator* GetBaseAllocator() { return nullptr; }
};

}  // namespace plume
