#pragma once
#include <cstddef>
#include <cstdint>

namespace plume {
class IMemoryAllocator;
}

// A view of a pack blob: a resource made of sub-blobs, found through a table of 32-bit words at its start.
// Offsets count from the start of the blob.
//
// | layout | table                   | words per entry    | byte order    |
// | 0      | count word, then entries | 2 (offset, size)  | little-endian |
// | 1      | count word, then entries | 1 (offset)        | little-endian |
// | 2      | entries from word 0      | 2                 | little-endian |
// | 3, 4, 5| as 0, 1, 2               |                   | big-endian    |
//
// Every table word and sub-blob is checked against the size of the blob it came from, so a damaged pack
// gives null sub-blobs, never a pointer outside the blob.
class CResourcePack {
public:
    CResourcePack() = default;
    ~CResourcePack() { Release(); }
    CResourcePack(const CResourcePack&) = delete;
    CResourcePack& operator=(const CResourcePack&) = delete;

    // Views a blob of blobSize bytes that the caller keeps. False for an unknown layout or a null blob.
    bool Attach(int layout, const void* blob, size_t blobSize);
    // Reads the whole archive resource into a buffer of its own and views it.
    bool LoadWhole(int layout, uint32_t index);
    // Reads only the table of a pack with a count word (its count, then count entries) into a buffer from
    // the allocator (or the process heap), so that single sub-blobs can be read later with ReadSubBlob.
    bool LoadHeader(int layout, uint32_t index, plume::IMemoryAllocator* allocator);
    // Frees an owned blob to where it came from and empties the view.
    void Release();

    // The first word of the blob (the count for layouts with a count word); 0 without a blob.
    uint32_t GetCount() const;
    // Sub-blob i inside the attached blob; null when its table entry, its offset or (with a size word) its end
    // lies outside the blob (always the case for a pack of which only the header was read), or past the count.
    const uint8_t* GetSubBlob(uint32_t i) const;
    // The size word of entry i (layouts with two words per entry) when the sub-blob lies wholly inside the
    // resource; 0 otherwise or outside the table.
    uint32_t GetSubBlobSize(uint32_t i) const;
    // Reads sub-blob i of the remembered archive resource: its offset word, and, when size is 0, its size
    // word give the part (the rest of the resource for one-word layouts). Null when the part does not lie
    // inside the resource or the read fails; a buffer allocated here comes from the process heap (free it
    // with FreeArchiveResource).
    void* ReadSubBlob(uint32_t i, void* destination, uint32_t size) const;

    int32_t GetResourceIndex() const { return m_resourceIndex; }
    bool IsHeaderOnly() const { return m_headerOnly; }
    bool IsBigEndian() const { return m_bigEndian; }

private:
    bool SetLayout(int layout);
    bool ReadWord(uint32_t word, uint32_t& value) const;
    bool EntryWord(uint32_t i, uint32_t which, uint32_t& value) const;
    // The size of the resource the table describes: the blob, or the archive resource of a header-only pack.
    uint64_t ResourceSize() const;
    // Offset and size (0 without a size word) of entry i; false unless they lie inside the resource.
    bool LocateSubBlob(uint32_t i, uint32_t& offset, uint32_t& size) const;

    const uint8_t* m_blob = nullptr;
    size_t m_blobSize = 0;
    uint32_t m_tableStart = 0;       // in words: 1 when the blob starts with a count word
    uint32_t m_wordsPerEntry = 2;
    int32_t m_resourceIndex = -1;
    plume::IMemoryAllocator* m_allocator = nullptr;  // owner of an owned blob; null: the process heap
    bool m_owned = false;
    bool m_headerOnly = false;
    bool m_bigEndian = false;
};
