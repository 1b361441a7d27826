/*
 * Stores render-target records of varying length back to back in one block of words. Push writes a
 * record and ends it with its size; Pop and Top read that last word to find where the record
 * starts. Push adds a reference to each surface and Pop releases it.
 */
#include "engine/gfx/CDX9RenderTargetStack.h"

#include "engine/gfx/CDX9Surface.h"
#include "engine/memory/IMemoryAllocator.h"

namespace plume {

CDX9RenderTargetStack::~CDX9RenderTargetStack() { Free(); }

bool CDX9RenderTargetStack::Allocate(IMemoryAllocator* allocator) {
    // Records of an earlier block are dropped even if the new allocation then fails.
    Free();
    const S_ALLOC_ATTR attr(USAGE_TAG_DEVICE);
    m_words = static_cast<uintptr_t*>(allocator->AllocateZeroed(kCapacityWords * sizeof(uintptr_t), &attr));
    if (m_words == nullptr)
        return false;
    m_allocator = allocator;
    m_capacity = kCapacityWords;
    m_words[0] = 0;  // sentinel
    m_used = 1;
    m_depth = 0;
    return true;
}

void CDX9RenderTargetStack::Free() {
    if (m_words == nullptr)
        return;
    // The records must be popped before the block goes, since they hold the only note of which
    // references to release.
    while (Pop()) {
    }
    m_allocator->Free(m_words);
    m_words = nullptr;
    m_used = m_capacity = m_depth = 0;
}

bool CDX9RenderTargetStack::Push(CDX9Surface* depth, CDX9Surface* const* colours, uint32_t count) {
    if (m_words == nullptr || count > kMaxColourTargets)
        return false;
    // With two colour targets the size is 6: on a fresh stack the record fills words 1 to 6, word
    // 6 holds the 6, and m_used becomes 7.
    const uint32_t size = count + 4;
    if (m_used + size > m_capacity)
        return false;
    uintptr_t* record = m_words + m_used;
    record[0] = depth != nullptr ? 1 : 0;
    record[1] = count;
    record[2] = reinterpret_cast<uintptr_t>(depth);
    if (depth != nullptr)
        depth->AddRef();
    for (uint32_t i = 0; i < count; ++i) {
        record[3 + i] = reinterpret_cast<uintptr_t>(colours[i]);
        if (colours[i] != nullptr)
            colours[i]->AddRef();
    }
    record[3 + count] = size;
    m_used += size;
    ++m_depth;
    return true;
}

bool CDX9RenderTargetStack::Pop() {
    if (m_words == nullptr || m_depth == 0)
        return false;
    const uint32_t size = static_cast<uint32_t>(m_words[m_used - 1]);
    uintptr_t* record = m_words + m_used - size;
    // Step back first: releasing a reference may destroy a surface, which must not see a half-popped stack.
    m_used -= size;
    --m_depth;
    const uint32_t count = static_cast<uint32_t>(record[1]);
    if (auto* depth = reinterpret_cast<CDX9Surface*>(record[2]))
        depth->Release();
    for (uint32_t i = 0; i < count; ++i) {
        if (auto* colour = reinterpret_cast<CDX9Surface*>(record[3 + i]))
            colour->Release();
    }
    return true;
}

// The result borrows from the block: it adds no references, and its colours pointer is good only
// while the record stays on the stack.
CDX9RenderTargetStack::Record CDX9RenderTargetStack::Top() const {
    Record top;
    if (m_words == nullptr || m_depth == 0)
        return top;
    const uint32_t size = static_cast<uint32_t>(m_words[m_used - 1]);
    const uintptr_t* record = m_words + m_used - size;
    top.depth = reinterpret_cast<CDX9Surface*>(record[2]);
    top.count = static_cast<uint32_t>(record[1]);
    top.colours = reinterpret_cast<CDX9Surface* const*>(record + 3);
    top.valid = true;
    return top;
}

}  // namespace plume
