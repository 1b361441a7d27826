/*
 * Finds sub-blobs through the word table at the start of a pack and checks each position before
 * using it. Attach, LoadWhole and LoadHeader set up the view, and the getters go through EntryWord
 * and ReadWord to LocateSubBlob. With only the header loaded there are no pointers to hand out,
 * and ReadSubBlob fetches parts from the archive by the remembered index. Each loader first
 * releases the previous view, so its pointers end there.
 */
#include "data/CResourcePack.h"

#include "data/ArchiveMemory.h"
#include "data/ResourceArchive.h"
#include "engine/memory/IMemoryAllocator.h"

#include <algorithm>
#include <cstring>

bool CResourcePack::SetLayout(int layout) {
    if (layout < 0 || layout > 5)
        return false;
    // The layouts repeat in threes. Layout 4 gives form 1, so one-word entries after a count word,
    // and is big-endian because it is 3 or more.
    const int form = layout % 3;
    m_tableStart = form == 2 ? 0 : 1;
    m_wordsPerEntry = form == 1 ? 1 : 2;
    m_bigEndian = layout >= 3;
    return true;
}

bool CResourcePack::Attach(int layout, const void* blob, size_t blobSize) {
    // The old view goes even when the new arguments are then refused.
    Release();
    if (blob == nullptr || !SetLayout(layout))
        return false;
    m_blob = static_cast<const uint8_t*>(blob);
    m_blobSize = blobSize;
    return true;
}

void CResourcePack::Release() {
    // Runs before the fields are cleared, since m_allocator still decides where the buffer goes
    // back to.
    if (m_owned && m_blob != nullptr) {
        void* blob = const_cast<uint8_t*>(m_blob);
        if (m_allocator != nullptr)
            m_allocator->Free(blob);
        else
            FreeArchiveResource(blob);
    }
    m_blob = nullptr;
    m_blobSize = 0;
    m_resourceIndex = -1;
    m_allocator = nullptr;
    m_owned = false;
    m_headerOnly = false;
}

bool CResourcePack::LoadWhole(int layout, uint32_t index) {
    Release();
    const uint32_t size = GetArchiveResourceSize(index);
    void* blob = size != 0 ? LoadArchiveResource(index, nullptr, 0, 0, nullptr) : nullptr;
    if (blob == nullptr)
        return false;
    // The view does not own the blob until m_owned is set, so after a refused layout it has to be
    // freed here.
    if (!Attach(layout, blob, size)) {
        FreeArchiveResource(blob);
        return false;
    }
    m_owned = true;
    m_resourceIndex = static_cast<int32_t>(index);
    return true;
}

bool CResourcePack::LoadHeader(int layout, uint32_t index, plume::IMemoryAllocator* allocator) {
    Release();
    if (!SetLayout(layout) || m_tableStart == 0)
        return false;  // only a pack with a count word says how long its table is
    const uint32_t resourceSize = GetArchiveResourceSize(index);
    uint8_t countBytes[4];
    if (resourceSize < 4 || LoadArchiveResource(index, countBytes, 0, 4, nullptr) == nullptr)
        return false;
    uint32_t count = 0;
    std::memcpy(&count, countBytes, 4);
    if (m_bigEndian)
        count = __builtin_bswap32(count);
    // Worked out in 64 bits because the count comes from the data: 0x80000000 two-word entries
    // need 17,179,869,188 bytes, which 32 bits would cut to 4 and let through.
    const uint64_t tableBytes = 4 + uint64_t{count} * 4 * m_wordsPerEntry;
    if (tableBytes > resourceSize)
        return false;

    const auto bytes = static_cast<uint32_t>(tableBytes);
    const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_APP_DATA);
    void* table = allocator != nullptr ? allocator->AllocateAligned(bytes, 16, &attr) : AllocateArchiveResource(bytes);
    if (table == nullptr)
        return false;
    if (LoadArchiveResource(index, table, 0, bytes, nullptr) == nullptr) {
        if (allocator != nullptr)
            allocator->Free(table);
        else
            FreeArchiveResource(table);
        return false;
    }
    Attach(layout, table, bytes);
    // These follow Attach because its Release resets them. Attach cannot refuse here: the layout
    // and the table pointer were checked above.
    m_owned = true;
    m_headerOnly = true;
    m_allocator = allocator;
    m_resourceIndex = static_cast<int32_t>(index);
    return true;
}

bool CResourcePack::ReadWord(uint32_t word, uint32_t& value) const {
    // Widened before the addition, so that the highest word number cannot wrap to 0 and pass.
    if (m_blob == nullptr || (uint64_t{word} + 1) * 4 > m_blobSize)
        return false;
    std::memcpy(&value, m_blob + uint64_t{word} * 4, 4);
    if (m_bigEndian)
        value = __builtin_bswap32(value);
    return true;
}

uint32_t CResourcePack::GetCount() const {
    uint32_t count = 0;
    return ReadWord(0, count) ? count : 0;
}

bool CResourcePack::EntryWord(uint32_t i, uint32_t which, uint32_t& value) const {
    // Without a count word, the blob's end tested in ReadWord is the limit.
    if (m_tableStart == 1 && i >= GetCount())
        return false;
    return ReadWord(static_cast<uint32_t>(m_tableStart + uint64_t{i} * m_wordsPerEntry + which), value);
}

uint64_t CResourcePack::ResourceSize() const {
    if (!m_headerOnly)
        return m_blobSize;
    return m_resourceIndex >= 0 ? GetArchiveResourceSize(static_cast<uint32_t>(m_resourceIndex)) : 0;
}

bool CResourcePack::LocateSubBlob(uint32_t i, uint32_t& offset, uint32_t& size) const {
    size = 0;
    if (!EntryWord(i, 0, offset) || (m_wordsPerEntry == 2 && !EntryWord(i, 1, size)))
        return false;
    const uint64_t resourceSize = ResourceSize();
    // The offset is tested first so that the subtraction cannot wrap. In a 100-byte resource,
    // offset 90 allows a size up to 10. One-word layouts keep size 0, so only their offset is
    // checked.
    return offset < resourceSize && size <= resourceSize - offset;
}

const uint8_t* CResourcePack::GetSubBlob(uint32_t i) const {
    uint32_t offset = 0;
    uint32_t size = 0;
    if (m_headerOnly || !LocateSubBlob(i, offset, size))
        return nullptr;
    return m_blob + offset;
}

uint32_t CResourcePack::GetSubBlobSize(uint32_t i) const {
    uint32_t offset = 0;
    uint32_t size = 0;
    return m_wordsPerEntry == 2 && LocateSubBlob(i, offset, size) ? size : 0;
}

void* CResourcePack::ReadSubBlob(uint32_t i, void* destination, uint32_t size) const {
    uint32_t offset = 0;
    // An attached blob has no resource index and cannot be read this way; a pack loaded whole or
    // by header can.
    if (m_resourceIndex < 0 || !EntryWord(i, 0, offset))
        return nullptr;
    const auto index = static_cast<uint32_t>(m_resourceIndex);
    const uint32_t resourceSize = GetArchiveResourceSize(index);
    // Both ways give 0 for a part that starts at or beyond the end, and the test below refuses
    // that.
    if (size == 0)
        size = m_wordsPerEntry == 2 ? GetSubBlobSize(i) : resourceSize - std::min(offset, resourceSize);
    // The archive reads an offset beyond the resource from 0 and a long size as the rest; a sub-blob must
    // lie wholly inside instead.
    if (size == 0 || offset >= resourceSize || size > resourceSize - offset)
        return nullptr;
    return LoadArchiveResource(index, destination, offset, size, nullptr);
}
