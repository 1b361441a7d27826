/*
 * Provides memory for archive data from the engine's heaps when they are set up, and from the C
 * heap otherwise. Each release must go back to the heap the block came from: resources are told
 * apart by address, work buffers by their stored allocator.
 */
#include "data/ArchiveMemory.h"

#include "runtime/CAppHeapManager.h"
#include "engine/system/CDX9System.h"
#include "engine/memory/IMemoryAllocator.h"

#include <cstdlib>
#include <new>

namespace {

// Rounds up to whole alignment units: 20 bytes at 16 become 32. A size of 0 still asks for one
// unit.
void* AlignedHeapAlloc(uint32_t size, uint32_t alignment) {
    // aligned_alloc needs a size that is a multiple of the alignment.
    const size_t rounded = (size_t{size} + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded);
}

}  // namespace

void* AllocateArchiveResource(uint32_t size) {
    CAppHeap& heap = GetAppHeapManager()->GetGameHeap();
    if (heap.GetRegion() != nullptr)
        return heap.Alloc(16, size, true);
    return AlignedHeapAlloc(size, 16);
}

void FreeArchiveResource(void* block) {
    if (block == nullptr)
        return;
    CAppHeap& heap = GetAppHeapManager()->GetGameHeap();
    const auto address = reinterpret_cast<uintptr_t>(block);
    const auto region = reinterpret_cast<uintptr_t>(heap.GetRegion());
    // The address decides, not the heap's present state, so a block taken from the C heap before
    // the region existed still goes to std::free.
    if (region != 0 && address >= region && address < region + heap.GetRegionSize())
        heap.Free(block, true);
    else
        std::free(block);
}

CArchiveWorkBuffer::CArchiveWorkBuffer(uint32_t size) : m_size(size) {
    if (plume::CDX9System* system = plume::CDX9System::GetInstance(); system != nullptr) {
        const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_APP_DATA);
        m_allocator = system->GetAllocator();
        m_bytes = m_allocator != nullptr ? static_cast<uint8_t*>(m_allocator->AllocateAligned(size, 128, &attr))
                                         : nullptr;
        if (m_bytes != nullptr)
            return;
        // Cleared so that the destructor gives the fallback block to std::free and not to the
        // engine.
        m_allocator = nullptr;
    }
    m_bytes = static_cast<uint8_t*>(AlignedHeapAlloc(size, 128));
}

CArchiveWorkBuffer::~CArchiveWorkBuffer() {
    if (m_allocator != nullptr)
        m_allocator->Free(m_bytes);
    else
        std::free(m_bytes);
}
