/*
 * Forwards each operation to the embedded allocator while a scoped guard holds the lock given by
 * the owner. The guard is built first and destroyed after the return value is computed, so results
 * are also read under the lock. Only single calls are covered: between a size query and the
 * allocation that relies on it, another thread may change the heap.
 */
#include "engine/memory/LockedMemoryAllocator.h"

namespace plume {

using Guard = platform::ScopedCriticalSection;

// Shares the lock with the allocation calls, so the region is never set up, reset or forgotten in
// the middle of one.
bool CLockedMemoryAllocator::Init(void* base, uint32_t size, uint32_t alignLog2, uint32_t sizeShift,
                                  uint32_t bucketCount) {
    Guard guard(*m_lock);
    return m_allocator.Init(base, size, alignLog2, sizeShift, bucketCount);
}
void CLockedMemoryAllocator::Reset() { Guard guard(*m_lock); m_allocator.Reset(); }
void CLockedMemoryAllocator::Term() { Guard guard(*m_lock); m_allocator.Term(); }

uint32_t CLockedMemoryAllocator::GetLargestFreeSize() { Guard guard(*m_lock); return m_allocator.GetLargestFreeSize(); }
uint32_t CLockedMemoryAllocator::GetUsedSizeByTag(uint16_t tag) {
    Guard guard(*m_lock);
    return m_allocator.GetUsedSizeByTag(tag);
}
uint32_t CLockedMemoryAllocator::GetUsedSize() { Guard guard(*m_lock); return m_allocator.GetUsedSize(); }
uint32_t CLockedMemoryAllocator::GetHeapSize() { Guard guard(*m_lock); return m_allocator.GetHeapSize(); }
void* CLockedMemoryAllocator::Allocate(uint32_t size, const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.Allocate(size, attr);
}
// Forwards the whole zeroed call instead of inheriting the base version, which would lock only
// inside Allocate and clear the block after the lock was released.
void* CLockedMemoryAllocator::AllocateZeroed(uint32_t size, const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.AllocateZeroed(size, attr);
}
void* CLockedMemoryAllocator::AllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.AllocateAligned(size, alignment, attr);
}
void* CLockedMemoryAllocator::AllocateAlignedZeroed(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.AllocateAlignedZeroed(size, alignment, attr);
}
// Whatever the inner call does with the old and the new block happens under one hold of the lock.
void* CLockedMemoryAllocator::Reallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.Reallocate(block, size, attr);
}
void* CLockedMemoryAllocator::ReallocateAligned(void* block, uint32_t size, uint32_t alignment,
                                                const S_ALLOC_ATTR* attr) {
    Guard guard(*m_lock);
    return m_allocator.ReallocateAligned(block, size, alignment, attr);
}
void CLockedMemoryAllocator::Free(void* block) { Guard guard(*m_lock); m_allocator.Free(block); }
int32_t CLockedMemoryAllocator::GetUsedBlockCount() { Guard guard(*m_lock); return m_allocator.GetUsedBlockCount(); }
uint32_t CLockedMemoryAllocator::GetPeakUsedSize() { Guard guard(*m_lock); return m_allocator.GetPeakUsedSize(); }
void CLockedMemoryAllocator::ResetPeak() { Guard guard(*m_lock); m_allocator.ResetPeak(); }
uint32_t CLockedMemoryAllocator::GetBlockSize(const void* block) {
    Guard guard(*m_lock);
    return m_allocator.GetBlockSize(block);
}
// The lock covers the lookup only. The caller reads through the returned pointer after release, so
// it must keep the block allocated meanwhile.
const S_BLOCK_ATTR* CLockedMemoryAllocator::GetBlockAttribute(const void* block) {
    Guard guard(*m_lock);
    return m_allocator.GetBlockAttribute(block);
}

}  // namespace plume
