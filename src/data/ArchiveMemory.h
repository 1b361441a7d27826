#pragma once
#include <cstdint>

namespace plume {
class IMemoryAllocator;
}

// The heap that resources come from when the caller names no allocator: the application's game heap once it
// has its memory (16-byte aligned blocks), else the process heap, as in tools and tests. Free such a block
// with FreeArchiveResource, which gives it back to whichever heap it came from.
void* AllocateArchiveResource(uint32_t size);
void FreeArchiveResource(void* block);

// A work buffer of the archive's inflater, 128-byte aligned: taken from the engine system's allocator when
// one exists and has room, else from the process heap; freed to where it came from.
class CArchiveWorkBuffer {
public:
    explicit CArchiveWorkBuffer(uint32_t size);
    ~CArchiveWorkBuffer();
    CArchiveWorkBuffer(const CArchiveWorkBuffer&) = delete;
    CArchiveWorkBuffer& operator=(const CArchiveWorkBuffer&) = delete;

    uint8_t* Get() const { return m_bytes; }
    uint32_t Size() const { return m_size; }

private:
    uint8_t* m_bytes = nullptr;
    uint32_t m_size = 0;
    plume::IMemoryAllocator* m_allocator = nullptr;
};
