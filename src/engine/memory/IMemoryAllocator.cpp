/*
 * Builds the zeroed allocations on the virtual plain ones, so an implementation need not write its
 * own; exactly the requested bytes are cleared, and a null result passes through.
 */
#include "engine/memory/IMemoryAllocator.h"

#include <cstring>

namespace plume {

void* IMemoryAllocator::AllocateZeroed(uint32_t size, const S_ALLOC_ATTR* attr) {
    void* block = Allocate(size, attr);
    if (block != nullptr)
        std::memset(block, 0, size);
    return block;
}

void* IMemoryAllocator::AllocateAlignedZeroed(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    void* block = AllocateAligned(size, alignment, attr);
    if (block != nullptr)
        std::memset(block, 0, size);
    return block;
}

}  // namespace plume
