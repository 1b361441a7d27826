#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace plume {
class CDX9CriticalSection;
}

// The game heap: one region cut into a doubly linked chain of blocks lying back to back, searched first-fit
// from a rover. Every block starts with a 16-byte header; blocks are 16-byte granular. Links are 32-bit
// offsets into the region, so the header stays 16 bytes in a 64-bit build (the region is below 4 GB).
class CAppHeap {
public:
    static constexpr uint32_t kHeaderSize = 16;

    CAppHeap() = default;
    CAppHeap(const CAppHeap&) = delete;
    CAppHeap& operator=(const CAppHeap&) = delete;

    // Builds the empty heap: one free block over the whole region. A region that is null or too small for
    // one header and some room leaves the heap empty (every allocation fails).
    void Init(void* region, uint32_t size);

    // First-fit allocation of size bytes aligned to alignment. Null for size 0, when the free bytes are
    // short or when no free block is large enough. With lock, the heap's lock is held when it has one.
    void* Alloc(uint32_t alignment, uint32_t size, bool lock);
    // Returns a block; a pointer that is not a current block of this heap is ignored.
    void Free(void* pointer, bool lock);

    void SetLock(plume::CDX9CriticalSection* lock) { m_lock = lock; }
    plume::CDX9CriticalSection* GetLock() const { return m_lock; }

    void* GetRegion() const { return m_region; }
    uint32_t GetRegionSize() const { return m_regionSize; }
    uint32_t GetFreeBytes() const { return m_freeBytes; }

    // Diagnostics and tests: every block in chain order (its start, size in bytes with the header, user
    // pointer or null when free), and the rover's and last block's starts.
    struct BlockInfo {
        const void* start;
        uint32_t size;
        const void* user;
    };
    void ForEachBlock(const std::function<void(const BlockInfo&)>& visit) const;
    const void* GetRoverBlock() const;
    const void* GetLastBlock() const;

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    struct BlockHeader {
        uint32_t previous;  // offset of the previous block, kNone for the first
        uint32_t next;      // offset of the next block, kNone for the last
        uint32_t user;      // offset of the user pointer, 0 while free
        uint32_t size;      // bytes of the whole block with its header
    };
    static_assert(sizeof(BlockHeader) == kHeaderSize);

    BlockHeader* At(uint32_t offset) const { return reinterpret_cast<BlockHeader*>(m_region + offset); }
    uint32_t FindFit(uint32_t from, uint32_t until, uint32_t need) const;
    void* AllocUnlocked(uint32_t alignment, uint32_t size);
    void FreeUnlocked(void* pointer);

    plume::CDX9CriticalSection* m_lock = nullptr;
    uint8_t* m_region = nullptr;
    uint32_t m_regionSize = 0;
    uint32_t m_rover = kNone;
    uint32_t m_last = kNone;
    uint32_t m_freeBytes = 0;
};
