#pragma once
#include "engine/memory/IMemoryAllocator.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace plume {

// Carves one caller-given region into blocks. Each block starts with a 16-byte header (for alignments up to
// 16) holding the previous block in memory, the payload size (negative while in use) and either the free-list
// links or the two attribute words. Free blocks sit in buckets by size class; allocation takes the first
// fitting block of the highest non-empty bucket, splitting off the rest; Free merges with free neighbours.
// Links are stored as 32-bit offsets from the region base (0 = none), which keeps the header at 16 bytes on a
// 64-bit build. Not thread-safe: see CSafeMemoryAllocator.
class CMemoryAllocator final : public IMemoryAllocator {
public:
    CMemoryAllocator() = default;
    CMemoryAllocator(const CMemoryAllocator&) = delete;
    CMemoryAllocator& operator=(const CMemoryAllocator&) = delete;

    // Takes over the region. Returns false (and stays uninitialised) when the arguments cannot describe an
    // allocator: a null base, an alignment below 4 or above 4096, no buckets, or a region too small for the
    // bucket array and one block header.
    bool Init(void* base, uint32_t size, uint32_t alignLog2, uint32_t sizeShift, uint32_t bucketCount);
    // Makes the whole managed area one free block again; bytes in use and the peak go to 0.
    void Reset();
    // Forgets the region; its contents are left alone. Every later call behaves as before Init.
    void Term();

    uint32_t GetLargestFreeSize() override;
    uint32_t GetUsedSizeByTag(uint16_t tag) override;
    uint32_t GetUsedSize() override;
    uint32_t GetHeapSize() override;
    void* Allocate(uint32_t size, const S_ALLOC_ATTR* attr) override;
    void* AllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) override;
    void* Reallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) override;
    void* ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) override;
    void Free(void* block) override;
    int32_t GetUsedBlockCount() override;
    uint32_t GetPeakUsedSize() override;
    void ResetPeak() override;
    uint32_t GetBlockSize(const void* block) override;
    bool IsThreadSafe() override { return false; }
    const S_BLOCK_ATTR* GetBlockAttribute(const void* block) override;
    CMemoryAllocator* GetBaseAllocator() override { return this; }

    // Diagnostics.
    bool IsInitialized() const { return m_base != nullptr; }
    uint32_t GetAlignment() const { return m_alignment; }
    uint32_t GetHeaderSize() const { return m_headerSize; }
    uint32_t GetBucketCount() const { return m_bucketCount; }
    int32_t GetTopBucket() const { return m_topBucket; }
    uint32_t BucketOf(uint32_t payloadSize) const { return std::min(payloadSize >> m_sizeShift, m_bucketCount - 1); }

    struct BlockInfo {
        const void* payload;   // first byte after the header
        uint32_t size;         // payload size
        bool inUse;
        const void* previous;  // payload of the previous block in memory, null for the first
    };
    // Visits every block in memory order.
    void ForEachBlock(const std::function<void(const BlockInfo&)>& visit) const;
    // The bucket a free block's payload is listed in, or -1 when no bucket lists it.
    int32_t FindFreeListOf(const void* payload) const;
    // From now on fills the payload of every freed block with byte (0-255; negative: off, the default), so
    // that a test sees a freed block being read.
    void SetFreeFill(int32_t byte) { m_freeFill = byte; }

private:
    struct BlockHeader {
        uint32_t previous;  // offset of the previous block in memory, 0 for the first
        int32_t size;       // payload size; negative while in use
        uint32_t word8;     // free: previous free block in the bucket; in use: attribute word 0
        uint32_t word12;    // free: next free block in the bucket; in use: attribute word 1
    };
    static_assert(sizeof(BlockHeader) == 16);

    BlockHeader* Header(uint32_t offset) const { return reinterpret_cast<BlockHeader*>(m_base + offset); }
    uint32_t OffsetOf(const uint8_t* block) const { return static_cast<uint32_t>(block - m_base); }
    uint32_t PayloadOf(const void* payload) const;
    uint32_t RoundRequest(uint32_t size) const;
    bool IsInside(uint32_t offset) const { return m_base + offset < m_end; }

    // The helpers of Allocate and Free are defined inline in the source: each is a few loads and stores on
    // their hot path, where a call apiece costs as much as the work.
    void PushFree(uint32_t block, uint32_t size);
    void RemoveFree(uint32_t block);
    int32_t FindTopBucket();
    void* TakeBlock(uint32_t block, uint32_t need, bool listed, const S_ALLOC_ATTR* attr);
    void StoreAttribute(uint32_t block, const S_ALLOC_ATTR* attr);

    uint32_t m_alignment = 0;
    uint32_t m_managedSize = 0;
    uint32_t m_headerSize = 0;
    uint8_t* m_base = nullptr;
    uint8_t* m_firstBlock = nullptr;
    uint8_t* m_end = nullptr;
    uint32_t* m_buckets = nullptr;
    uint32_t m_sizeShift = 0;
    uint32_t m_bucketCount = 0;
    int32_t m_topBucket = 0;
    uint32_t m_peakUsed = 0;
    uint32_t m_used = 0;
    int32_t m_freeFill = -1;
};

}  // namespace plume
