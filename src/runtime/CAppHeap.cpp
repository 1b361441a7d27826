/*
 * Manages a caller-supplied region as a chain of blocks whose headers lie inside it and link by
 * offset, in address order. A header's user field is 0 for a free block, otherwise the offset of
 * the pointer handed out. Allocation searches from a rover, splits a free block and moves the
 * rover to the remainder; freeing merges free neighbours and may pull the rover back. The
 * free-byte count is the sum of the free blocks' sizes, and the last block stays free throughout.
 */
#include "runtime/CAppHeap.h"

#include "engine/system/CDX9CriticalSection.h"

#include <cstring>

namespace {

// Holds the critical section for a scope, or does nothing when the caller declines locking or the
// heap has no lock. The unlocked methods rely on their caller for exclusion.
class HeapLock {
public:
    HeapLock(plume::CDX9CriticalSection* lock, bool use) : m_lock(use ? lock : nullptr) {
        if (m_lock != nullptr)
            m_lock->Enter();
    }
    ~HeapLock() {
        if (m_lock != nullptr)
            m_lock->Leave();
    }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;

private:
    plume::CDX9CriticalSection* m_lock;
};

}  // namespace

void CAppHeap::Init(void* region, uint32_t size) {
    m_region = nullptr;
    m_regionSize = 0;
    m_rover = m_last = kNone;
    m_freeBytes = 0;
    // Anything smaller cannot hold a header and a remainder; the region stays null, which makes
    // later allocations return null.
    if (region == nullptr || size < 2 * kHeaderSize)
        return;
    m_region = static_cast<uint8_t*>(region);
    m_regionSize = size;
    BlockHeader* first = At(0);
    first->previous = kNone;
    first->next = kNone;
    first->user = 0;
    first->size = size - kHeaderSize;
    m_rover = m_last = 0;
    m_freeBytes = size - kHeaderSize;
}

uint32_t CAppHeap::FindFit(uint32_t from, uint32_t until, uint32_t need) const {
    // The second search passes the rover as its end, and the walk meets it exactly because the
    // rover is the offset of a block in the chain.
    for (uint32_t offset = from; offset != kNone && offset != until; offset = At(offset)->next) {
        const BlockHeader* block = At(offset);
        // A free block is never handed out whole: there must be room for a remainder.
        if (block->user == 0 && block->size > need + kHeaderSize)
            return offset;
    }
    return kNone;
}

void* CAppHeap::Alloc(uint32_t alignment, uint32_t size, bool lock) {
    HeapLock guard(m_lock, lock);
    return AllocUnlocked(alignment, size);
}

void* CAppHeap::AllocUnlocked(uint32_t alignment, uint32_t size) {
    if (size == 0 || m_region == nullptr)
        return nullptr;
    if (alignment == 0)
        alignment = 1;
    // The sum is 64-bit so that large requests cannot wrap, and it is rounded to a multiple of 16:
    // size 100 with alignment 16 gives 146, then 144.
    const uint64_t wanted = (uint64_t{size} + alignment + 30) & ~uint64_t{15};
    // A quick refusal only. Passing it promises nothing, since the free bytes may be spread over
    // several blocks.
    if (wanted > m_freeBytes)
        return nullptr;
    const auto need = static_cast<uint32_t>(wanted);

    // Forward from the rover first; when that finds nothing, once more from the start up to the rover, so
    // that a large enough block below the rover is not reported as missing memory.
    uint32_t found = FindFit(m_rover, kNone, need);
    if (found == kNone && m_rover != 0)
        found = FindFit(0, m_rover, need);
    if (found == kNone)
        return nullptr;

    BlockHeader* block = At(found);
    // The block's size includes its header, so the remainder starts exactly there: a block at 0
    // with need 144 puts it at 144.
    const uint32_t restOffset = found + need;
    BlockHeader* rest = At(restOffset);
    rest->previous = found;
    rest->next = block->next;
    rest->user = 0;
    rest->size = block->size - need;
    if (block->next != kNone)
        At(block->next)->previous = restOffset;
    else
        m_last = restOffset;
    block->next = restOffset;
    block->size = need;
    m_rover = restOffset;
    m_freeBytes -= need;

    uint64_t user = reinterpret_cast<uintptr_t>(m_region) + found + kHeaderSize;
    // Alignment applies to the real address, not the offset, as the region itself may be
    // unaligned: 0x1010 with alignment 32 moves up 16 to 0x1020.
    if (user % alignment != 0)
        user += alignment - user % alignment;
    block->user = static_cast<uint32_t>(user - reinterpret_cast<uintptr_t>(m_region));
    return m_region + block->user;
}

void CAppHeap::Free(void* pointer, bool lock) {
    HeapLock guard(m_lock, lock);
    FreeUnlocked(pointer);
}

void CAppHeap::FreeUnlocked(void* pointer) {
    if (pointer == nullptr || m_region == nullptr)
        return;
    const auto* bytes = static_cast<const uint8_t*>(pointer);
    if (bytes < m_region + kHeaderSize || bytes >= m_region + m_regionSize)
        return;
    const auto userOffset = static_cast<uint32_t>(bytes - m_region);

    // The last block is always free, so the search starts at the one before it and walks back.
    uint32_t current = kNone;
    for (uint32_t offset = m_last; offset != kNone; offset = At(offset)->previous) {
        // Only the exact pointer handed out matches. A pointer into the middle of a block, or one
        // freed already and not handed out again, finds nothing and is ignored.
        if (At(offset)->user == userOffset) {
            current = offset;
            break;
        }
    }
    if (current == kNone)
        return;

    BlockHeader* block = At(current);
    block->user = 0;
    m_freeBytes += block->size;

    if (block->previous != kNone && At(block->previous)->user == 0) {
        const uint32_t previousOffset = block->previous;
        BlockHeader* previous = At(previousOffset);
        previous->size += block->size;
        previous->next = block->next;
        if (block->next != kNone)
            At(block->next)->previous = previousOffset;
        else
            m_last = previousOffset;
        std::memset(block, 0, sizeof(BlockHeader));
        current = previousOffset;
        // The forward merge must continue from the surviving header. Freeing 144 bytes between
        // free blocks of 64 and 300 thus leaves one block of 508.
        block = previous;
    }
    if (block->next != kNone && At(block->next)->user == 0) {
        BlockHeader* next = At(block->next);
        block->size += next->size;
        block->next = next->next;
        if (next->next != kNone)
            At(next->next)->previous = current;
        else
            m_last = current;
        std::memset(next, 0, sizeof(BlockHeader));
    }
    // The merged free block is the rover when it lies below it; a merge that swallowed the rover's block
    // always lands here, since the swallowed block lay above the merged one.
    if (m_rover == kNone || current < m_rover)
        m_rover = current;
}

// Takes no lock and reads each link after the visit, so the visitor must not allocate or free, and
// other threads must be kept out.
void CAppHeap::ForEachBlock(const std::function<void(const BlockInfo&)>& visit) const {
    if (m_region == nullptr)
        return;
    for (uint32_t offset = 0; offset != kNone; offset = At(offset)->next) {
        const BlockHeader* block = At(offset);
        visit({m_region + offset, block->size, block->user != 0 ? m_region + block->user : nullptr});
    }
}

const void* CAppHeap::GetRoverBlock() const { return m_rover == kNone ? nullptr : m_region + m_rover; }
const void* CAppHeap::GetLastBlock() const { return m_last == kNone ? nullptr : m_region + m_last; }
