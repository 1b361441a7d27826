/*
 * Wraps a CMemoryAllocator so that several threads can use it through the common interface. A
 * derived class supplies the lock at construction, and Init later hands over the region that
 * blocks are carved from. Since the lock comes from outside, wrappers given the same one also
 * exclude each other.
 */
#pragma once
#include "engine/memory/CMemoryAllocator.h"
#include "platform/base/CriticalSection.h"

namespace plume {

// An allocator that runs every operation of an embedded CMemoryAllocator inside one lock. The lock is
// given by the owner (the system's allocator lock, or a shared critical section).
class CLockedMemoryAllocator : public IMemoryAllocator {
public:
    CLockedMemoryAllocator(const CLockedMemoryAllocator&) = delete;
    CLockedMemoryAllocator& operator=(const CLockedMemoryAllocator&) = delete;

    bool Init(void* base, uint32_t size, uint32_t alignLog2, uint32_t sizeShift, uint32_t bucketCount);
    void Reset();
    void Term();

    uint32_t GetLargestFreeSize() override;
    uint32_t GetUsedSizeByTag(uint16_t tag) override;
    uint32_t GetUsedSize() override;
    uint32_t GetHeapSize() override;
    void* Allocate(uint32_t size, const S_ALLOC_ATTR* attr) override;
    void* AllocateZeroed(uint32_t size, const S_ALLOC_ATTR* attr) override;
    void* AllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) override;
    void* AllocateAlignedZeroed(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) override;
    void* Reallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) override;
    void* ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) override;
    void Free(void* block) override;
    int32_t GetUsedBlockCount() override;
    uint32_t GetPeakUsedSize() override;
    void ResetPeak() override;
    uint32_t GetBlockSize(const void* block) override;
    bool IsThreadSafe() override { return true; }
    const S_BLOCK_ATTR* GetBlockAttribute(const void* block) override;
    // Hands out the embedded allocator itself, whose calls take no lock: the caller must keep
    // other threads out while using it.
    CMemoryAllocator* GetBaseAllocator() override { return &m_allocator; }

protected:
    // The pointer is stored, not owned, and is dereferenced by each forwarded call, so the lock
    // must outlive this object.
    explicit CLockedMemoryAllocator(platform::CriticalSection* lock) : m_lock(lock) {}
    ~CLockedMemoryAllocator() override = default;

private:
    platform::CriticalSection* m_lock;
    CMemoryAllocator m_allocator;
};

}  // namespace plume
