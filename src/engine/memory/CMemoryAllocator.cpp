/*
 * Hands out aligned blocks from one region supplied by the caller: an array of free-list heads
 * comes first, then blocks laid end to end, each a header followed by its payload. A negative
 * header size marks a block in use. While a block is free, word8 and word12 link it into a list;
 * while it is in use, they hold its attribute. Allocation searches the highest filled list and
 * splits off what it does not need, and Free joins a block with its free neighbours. Init must
 * succeed before anything can be allocated, and the code here takes no lock.
 */
#include "engine/memory/CMemoryAllocator.h"

#include "engine/memory/IAllocationFailureHandler.h"

#include <algorithm>
#include <cstring>

namespace plume {
namespace {

// Works only for a power-of-two alignment: 20 with alignment 16 becomes 35 & ~15 = 32.
uintptr_t RoundUp(uintptr_t value, uintptr_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

// The handler is optional and only told of the failure: it returns nothing to use, and the caller
// still returns null.
void NotifyAllocate(uint32_t size, const S_ALLOC_ATTR* attr) {
    if (auto* hook = GetAllocationFailureHandler())
        hook->OnAllocateFailed(size, attr);
}
void NotifyAllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    if (auto* hook = GetAllocationFailureHandler())
        hook->OnAllocateAlignedFailed(size, alignment, attr);
}
void NotifyReallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) {
    if (auto* hook = GetAllocationFailureHandler())
        hook->OnReallocateFailed(block, size, attr);
}
void NotifyReallocateAligned(void* block, uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    if (auto* hook = GetAllocationFailureHandler())
        hook->OnReallocateAlignedFailed(block, size, alignment, attr);
}

}  // namespace

// Checks everything before writing a member, so a failed call leaves an earlier setup as it was.
// The region stays the caller's and must outlive its use here.
bool CMemoryAllocator::Init(void* base, uint32_t size, uint32_t alignLog2, uint32_t sizeShift, uint32_t bucketCount) {
    if (base == nullptr || alignLog2 < 2 || alignLog2 > 12 || bucketCount == 0 || sizeShift > 31)
        return false;
    const uint32_t alignment = 1u << alignLog2;
    // The header is padded to a multiple of the alignment so that an aligned block start also
    // gives an aligned payload: 16 bytes for alignments 4, 8 and 16, and 32 for 32.
    const uint32_t headerSize = (16 + alignment - 1) & ~(alignment - 1);
    auto* regionBase = static_cast<uint8_t*>(base);
    const uint64_t bucketBytes = uint64_t{4} * bucketCount;
    const uintptr_t first = RoundUp(reinterpret_cast<uintptr_t>(regionBase) + bucketBytes, alignment);
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(regionBase) + size;
    // Requires room for one header and one alignment unit, so the first free block never has an
    // empty payload.
    if (first >= regionEnd || regionEnd - first < uint64_t{headerSize} + alignment)
        return false;

    m_alignment = alignment;
    m_headerSize = headerSize;
    m_base = regionBase;
    m_buckets = reinterpret_cast<uint32_t*>(regionBase);
    m_firstBlock = reinterpret_cast<uint8_t*>(first);
    // The tail that does not fill an alignment unit is left out. With base 0x1000, size 1000,
    // alignment 16 and 10 buckets, the first block starts at 0x1030, 952 bytes remain and 944 are
    // managed.
    m_managedSize = static_cast<uint32_t>((regionEnd - first) & ~uintptr_t{alignment - 1});
    m_end = m_firstBlock + m_managedSize;
    m_sizeShift = std::max(sizeShift, alignLog2);
    m_bucketCount = bucketCount;
    m_used = 0;
    m_peakUsed = 0;
    Reset();
    return true;
}

// Drops all blocks at once by writing a single free block over the managed area; payload pointers
// handed out earlier become invalid.
void CMemoryAllocator::Reset() {
    if (m_base == nullptr)
        return;
    std::memset(m_buckets, 0, sizeof(uint32_t) * m_bucketCount);
    const uint32_t first = OffsetOf(m_firstBlock);
    BlockHeader* header = Header(first);
    // Offsets count from m_base, where the bucket array lies, so no block can have offset 0 and it
    // serves as "none" in previous and in the list links.
    header->previous = 0;
    header->size = static_cast<int32_t>(m_managedSize - m_headerSize);
    header->word8 = 0;
    header->word12 = 0;
    PushFree(first, static_cast<uint32_t>(header->size));
    m_topBucket = static_cast<int32_t>(BucketOf(static_cast<uint32_t>(header->size)));
    m_used = 0;
    m_peakUsed = 0;
}

// Forgets the region without releasing it. With m_base null, Allocate fails and Free does nothing
// until Init is called again.
void CMemoryAllocator::Term() {
    m_base = nullptr;
    m_buckets = nullptr;
    m_firstBlock = nullptr;
    m_end = nullptr;
    m_used = 0;
    m_peakUsed = 0;
}

inline uint32_t CMemoryAllocator::RoundRequest(uint32_t size) const {
    // A request for zero bytes still gets a payload of one alignment unit, so a used size is never
    // 0 and its negative sign stays a reliable mark.
    if (size == 0)
        return m_alignment;
    return static_cast<uint32_t>(RoundUp(size, m_alignment));
}

inline uint32_t CMemoryAllocator::PayloadOf(const void* payload) const {
    const auto* header = reinterpret_cast<const BlockHeader*>(static_cast<const uint8_t*>(payload) - m_headerSize);
    return static_cast<uint32_t>(header->size < 0 ? -header->size : header->size);
}

// Adds the block at the head of its list. The header's size must equal the size passed here,
// because RemoveFree works out the bucket again from the header.
inline void CMemoryAllocator::PushFree(uint32_t block, uint32_t size) {
    BlockHeader* header = Header(block);
    const uint32_t bucket = BucketOf(size);
    const uint32_t head = m_buckets[bucket];
    header->word8 = 0;
    header->word12 = head;
    if (head != 0)
        Header(head)->word8 = block;
    m_buckets[bucket] = block;
}

// Call this before changing header->size: when the block is the list head, that size selects the
// bucket to update. The size itself is left intact, so callers may read it afterwards.
inline void CMemoryAllocator::RemoveFree(uint32_t block) {
    BlockHeader* header = Header(block);
    const uint32_t size = static_cast<uint32_t>(header->size);
    const uint32_t previous = header->word8;
    const uint32_t next = header->word12;
    if (previous != 0)
        Header(previous)->word12 = next;
    else
        m_buckets[BucketOf(size)] = next;
    if (next != 0)
        Header(next)->word8 = previous;
    header->word8 = 0;
    header->word12 = 0;
}

inline int32_t CMemoryAllocator::FindTopBucket() {
    // The search only goes downward, so m_topBucket must never be below the highest filled list.
    // It may be too high after blocks were taken, which this loop corrects; Free raises it again.
    int32_t bucket = std::min<int32_t>(m_topBucket, static_cast<int32_t>(m_bucketCount) - 1);
    while (bucket >= 0 && m_buckets[bucket] == 0)
        --bucket;
    if (bucket < 0) {
        m_topBucket = 0;
        return -1;
    }
    m_topBucket = bucket;
    return bucket;
}

inline void CMemoryAllocator::StoreAttribute(uint32_t block, const S_ALLOC_ATTR* attr) {
    BlockHeader* header = Header(block);
    header->word8 = attr != nullptr ? (uint32_t{attr->usageTag} | (uint32_t{attr->sourceLine} << 16)) : 0;
    header->word12 = 0;
}

// Turns a free block into a used one and returns its payload. Pass listed as false when the block
// is in no list, as AllocateAligned does after cutting a front gap. The header's size and previous
// must already be valid.
inline void* CMemoryAllocator::TakeBlock(uint32_t block, uint32_t need, bool listed, const S_ALLOC_ATTR* attr) {
    BlockHeader* header = Header(block);
    const uint32_t payload = static_cast<uint32_t>(header->size);
    if (listed)
        RemoveFree(block);
    uint32_t taken = payload;
    // The comparison is strict so that the rest has a payload. With a 16-byte header and need 48,
    // a payload of 112 leaves a free block of 48, while a payload of 64 is handed out whole.
    if (uint64_t{payload} > uint64_t{m_headerSize} + need) {
        // The rest becomes a free block of its own. Its fields come from locals, not from reading back the
        // header just written: a store to the block after may alias it, and the reload waits on that store.
        const uint32_t rest = block + m_headerSize + need;
        const uint32_t restSize = payload - need - m_headerSize;
        const uint32_t after = rest + m_headerSize + restSize;
        // The following block must point back to the rest, or freeing it later would look for its
        // neighbour at the wrong header.
        if (IsInside(after))
            Header(after)->previous = rest;
        BlockHeader* restHeader = Header(rest);
        restHeader->previous = block;
        restHeader->size = static_cast<int32_t>(restSize);
        PushFree(rest, restSize);
        taken = need;
    }
    header->size = -static_cast<int32_t>(taken);
    // Counts payload bytes after rounding, including any surplus too small to split off, but not
    // headers.
    m_used += taken;
    m_peakUsed = std::max(m_peakUsed, m_used);
    StoreAttribute(block, attr);
    return m_base + block + m_headerSize;
}

void* CMemoryAllocator::Allocate(uint32_t size, const S_ALLOC_ATTR* attr) {
    // The size check also keeps RoundRequest from wrapping, as m_managedSize is itself a multiple
    // of the alignment.
    if (m_base == nullptr || size > m_managedSize) {
        NotifyAllocate(size, attr);
        return nullptr;
    }
    const uint32_t need = RoundRequest(size);
    const int32_t bucket = FindTopBucket();
    if (bucket < 0) {
        NotifyAllocate(size, attr);
        return nullptr;
    }
    // First fit within this one list; when nothing in it is large enough, the request fails
    // without trying lower lists.
    for (uint32_t block = m_buckets[bucket]; block != 0; block = Header(block)->word12) {
        if (static_cast<uint32_t>(Header(block)->size) >= need)
            return TakeBlock(block, need, true, attr);
    }
    NotifyAllocate(size, attr);
    return nullptr;
}

void* CMemoryAllocator::AllocateAligned(uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    if (m_base == nullptr || size > m_managedSize || alignment == 0 || (alignment & (alignment - 1)) != 0) {
        NotifyAllocateAligned(size, alignment, attr);
        return nullptr;
    }
    // Payloads already have the allocator's own alignment, so the plain path is enough. If it
    // fails, the handler hears of it twice, once from Allocate and once from here.
    if (alignment <= m_alignment) {
        void* block = Allocate(size, attr);
        if (block == nullptr)
            NotifyAllocateAligned(size, alignment, attr);
        return block;
    }
    const uint32_t need = RoundRequest(size);
    const uint64_t total = uint64_t{m_headerSize} + need;
    const int32_t bucket = FindTopBucket();
    if (bucket < 0) {
        NotifyAllocateAligned(size, alignment, attr);
        return nullptr;
    }
    for (uint32_t block = m_buckets[bucket]; block != 0; block = Header(block)->word12) {
        const uint32_t payload = static_cast<uint32_t>(Header(block)->size);
        if (payload < need)
            continue;
        const uintptr_t p = reinterpret_cast<uintptr_t>(m_base + block + m_headerSize);
        uintptr_t q = RoundUp(p, alignment);
        uintptr_t gap = q - p;
        // A front gap must hold a header to become a block. With alignment 4, a 16-byte header and
        // p = 0x1038, rounding to 16 gives a gap of 8, so q moves to 0x1050 and the gap to 24.
        // From alignment 16 up the header equals the alignment, and a nonzero gap is always large
        // enough.
        if (gap > 0 && gap < m_headerSize) {
            q = RoundUp(p + m_headerSize, alignment);
            gap = q - p;
        }
        // Testing gap against payload first keeps the subtraction from wrapping below zero.
        if (gap > payload || payload - gap < total)
            continue;
        if (gap == 0)
            return TakeBlock(block, need, true, attr);

        // Cut the front gap off as a free block of its own, then take the aligned rest.
        RemoveFree(block);
        // The new header ends exactly at q: block + gap + m_headerSize is q as an offset.
        const uint32_t shifted = block + static_cast<uint32_t>(gap);
        BlockHeader* shiftedHeader = Header(shifted);
        shiftedHeader->previous = block;
        shiftedHeader->size = static_cast<int32_t>(payload - gap);
        const uint32_t after = shifted + m_headerSize + static_cast<uint32_t>(shiftedHeader->size);
        if (IsInside(after))
            Header(after)->previous = shifted;
        // The front block keeps its own previous link and loses the header of the shifted block. A
        // gap of exactly one header leaves it a payload of 0, which still counts as free.
        Header(block)->size = static_cast<int32_t>(gap - m_headerSize);
        PushFree(block, static_cast<uint32_t>(gap - m_headerSize));
        return TakeBlock(shifted, need, false, attr);
    }
    NotifyAllocateAligned(size, alignment, attr);
    return nullptr;
}

// Accepts null. Any other pointer must be the payload of a block in use here, since the header is
// read from the bytes just before it.
void CMemoryAllocator::Free(void* payload) {
    if (payload == nullptr || m_base == nullptr)
        return;
    const uint32_t block = OffsetOf(static_cast<uint8_t*>(payload) - m_headerSize);
    BlockHeader* header = Header(block);
    const uint32_t size = static_cast<uint32_t>(-header->size);
    m_used -= size;
    // A negative m_freeFill turns the filling off; otherwise its low byte overwrites the whole
    // payload, leaving headers alone.
    if (m_freeFill >= 0)
        std::memset(payload, m_freeFill & 0xFF, size);
    const uint32_t next = block + m_headerSize + size;
    const bool nextInside = IsInside(next);

    // The merged block's size is summed in a local and written once, after both neighbours left their lists
    // (each leaves the list of the size it had).
    uint32_t current = block;
    uint32_t merged = size;
    const uint32_t previous = header->previous;
    // Looking at one neighbour on each side is enough, because free blocks are merged here and so
    // never lie side by side. Freeing 48 bytes between free blocks of 32 and 64, with 16-byte
    // headers, gives 48 + 48 + 80 = 176.
    if (previous != 0 && Header(previous)->size >= 0) {
        RemoveFree(previous);
        merged += m_headerSize + static_cast<uint32_t>(Header(previous)->size);
        current = previous;
        if (nextInside)
            Header(next)->previous = previous;
    }
    if (nextInside && Header(next)->size >= 0) {
        const uint32_t nextSize = static_cast<uint32_t>(Header(next)->size);
        RemoveFree(next);
        merged += m_headerSize + nextSize;
        const uint32_t after = next + m_headerSize + nextSize;
        // Must use current, not block: after a merge with the previous block, the header at block
        // is just payload.
        if (IsInside(after))
            Header(after)->previous = current;
    }
    Header(current)->size = static_cast<int32_t>(merged);

    PushFree(current, merged);
    // Merging can create a block larger than any listed so far, which FindTopBucket would miss
    // without this.
    const int32_t bucket = static_cast<int32_t>(BucketOf(merged));
    if (bucket > m_topBucket)
        m_topBucket = bucket;
}

void* CMemoryAllocator::Reallocate(void* block, uint32_t size, const S_ALLOC_ATTR* attr) {
    if (m_base == nullptr) {
        NotifyReallocate(block, size, attr);
        return nullptr;
    }
    if (block == nullptr) {
        void* fresh = Allocate(size, attr);
        if (fresh == nullptr)
            NotifyReallocate(nullptr, size, attr);
        return fresh;
    }
    const uint32_t payload = PayloadOf(block);
    // A block that is large enough stays in place with its full payload, so shrinking returns no
    // memory and size 0 does not free. The attribute is replaced, with zeros when attr is null.
    if (payload >= size) {
        StoreAttribute(OffsetOf(static_cast<uint8_t*>(block) - m_headerSize), attr);
        return block;
    }
    void* fresh = Allocate(size, attr);
    // The old block stays valid and unchanged on failure, so the caller must keep its pointer.
    // Growth needs room for both blocks at once.
    if (fresh == nullptr) {
        NotifyReallocate(block, size, attr);
        return nullptr;
    }
    std::memcpy(fresh, block, payload);
    Free(block);
    return fresh;
}

void* CMemoryAllocator::ReallocateAligned(void* block, uint32_t size, uint32_t alignment, const S_ALLOC_ATTR* attr) {
    // Zero is refused here because the modulo below would divide by it.
    if (m_base == nullptr || alignment == 0) {
        NotifyReallocateAligned(block, size, alignment, attr);
        return nullptr;
    }
    if (block == nullptr) {
        void* fresh = AllocateAligned(size, alignment, attr);
        if (fresh == nullptr)
            NotifyReallocateAligned(nullptr, size, alignment, attr);
        return fresh;
    }
    const uint32_t payload = PayloadOf(block);
    if (reinterpret_cast<uintptr_t>(block) % alignment == 0 && payload >= size) {
        StoreAttribute(OffsetOf(static_cast<uint8_t*>(block) - m_headerSize), attr);
        return block;
    }
    void* fresh = AllocateAligned(size, alignment, attr);
    if (fresh == nullptr) {
        NotifyReallocateAligned(block, size, alignment, attr);
        return nullptr;
    }
    // A block may move only for its alignment, so the new size can be smaller than the old
    // payload; the minimum keeps the copy inside both.
    std::memcpy(fresh, block, std::min(payload, size));
    Free(block);
    return fresh;
}

uint32_t CMemoryAllocator::GetLargestFreeSize() {
    if (m_base == nullptr)
        return 0;
    for (int32_t bucket = std::min<int32_t>(m_topBucket, static_cast<int32_t>(m_bucketCount) - 1); bucket >= 0;
         --bucket) {
        if (m_buckets[bucket] == 0)
            continue;
        // Blocks within a list are not sorted by size, so the whole list is scanned. The result is
        // a payload size; AllocateAligned can still fail for it when a larger alignment needs a
        // gap.
        uint32_t largest = 0;
        for (uint32_t block = m_buckets[bucket]; block != 0; block = Header(block)->word12)
            largest = std::max(largest, static_cast<uint32_t>(Header(block)->size));
        return largest;
    }
    return 0;
}

// Walks all blocks, so the cost grows with their number. The sum uses rounded payload sizes, not
// the sizes requested.
uint32_t CMemoryAllocator::GetUsedSizeByTag(uint16_t tag) {
    uint32_t sum = 0;
    ForEachBlock([&](const BlockInfo& info) {
        if (info.inUse && GetBlockAttribute(info.payload)->UsageTag() == tag)
            sum += info.size;
    });
    return sum;
}

uint32_t CMemoryAllocator::GetUsedSize() { return m_base != nullptr ? m_used : 0; }

uint32_t CMemoryAllocator::GetHeapSize() { return m_base != nullptr ? m_managedSize : 0; }

int32_t CMemoryAllocator::GetUsedBlockCount() {
    // -1 tells an allocator without a region from one with no used blocks, which gives 0.
    if (m_base == nullptr)
        return -1;
    int32_t count = 0;
    ForEachBlock([&](const BlockInfo& info) { count += info.inUse ? 1 : 0; });
    return count;
}

uint32_t CMemoryAllocator::GetPeakUsedSize() { return m_base != nullptr ? m_peakUsed : 0; }

void CMemoryAllocator::ResetPeak() {
    // The peak restarts from current use, not from 0, so it never falls below m_used.
    if (m_base != nullptr)
        m_peakUsed = m_used;
}

uint32_t CMemoryAllocator::GetBlockSize(const void* block) {
    if (m_base == nullptr || block == nullptr)
        return 0;
    return PayloadOf(block);
}

const S_BLOCK_ATTR* CMemoryAllocator::GetBlockAttribute(const void* block) {
    if (m_base == nullptr || block == nullptr)
        return nullptr;
    const auto* header = reinterpret_cast<const BlockHeader*>(static_cast<const uint8_t*>(block) - m_headerSize);
    // Points into the block's header rather than to a copy. It is meaningful only while the block
    // is in use, as a free block keeps list links there.
    return reinterpret_cast<const S_BLOCK_ATTR*>(&header->word8);
}

void CMemoryAllocator::ForEachBlock(const std::function<void(const BlockInfo&)>& visit) const {
    if (m_base == nullptr)
        return;
    for (uint32_t block = OffsetOf(m_firstBlock); IsInside(block);) {
        const BlockHeader* header = Header(block);
        const uint32_t size = static_cast<uint32_t>(header->size < 0 ? -header->size : header->size);
        BlockInfo info{m_base + block + m_headerSize, size, header->size < 0,
                       header->previous != 0 ? m_base + header->previous + m_headerSize : nullptr};
        visit(info);
        // The step uses the size read before the visit, so a visitor must not allocate or free
        // blocks here: a split or merge would invalidate the walk.
        block += m_headerSize + size;
    }
}

int32_t CMemoryAllocator::FindFreeListOf(const void* payload) const {
    if (m_base == nullptr)
        return -1;
    // Searches all lists by offset instead of trusting the header, so a block in use also gives
    // -1.
    const uint32_t wanted = OffsetOf(static_cast<const uint8_t*>(payload) - m_headerSize);
    for (uint32_t bucket = 0; bucket < m_bucketCount; ++bucket)
        for (uint32_t block = m_buckets[bucket]; block != 0; block = Header(block)->word12)
            if (block == wanted)
                return static_cast<int32_t>(bucket);
    return -1;
}

}  // namespace plume
