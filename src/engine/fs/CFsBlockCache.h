#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "platform/base/CriticalSection.h"

#include <cstdint>
#include <string_view>

namespace plume {

// Keeps recently read or written blocks of files in memory, inside an area of the file system's buffer.
// Each entry holds one contiguous valid range inside one block-aligned stretch of a file; entries are
// kept in use order, and a full cache evicts, among the oldest few, the one used least.
class CFsBlockCache {
public:
    static constexpr uint32_t DEFAULT_BLOCK_SIZE = 0x8000;

    // Bookkeeping of one cached block; the block's bytes lie in the area's block array.
    struct Entry {
        uint8_t* data;
        uint32_t validLength;
        uint64_t offset;  // file offset of the first valid byte
        int32_t useCount;
        char16_t name[FS_PATH_UNITS];  // the mount's native root followed by the mount-relative path
        uint32_t nameLength;
        uint32_t nameHash;
        Entry* older;
        Entry* newer;
    };

    CFsBlockCache() = default;
    CFsBlockCache(const CFsBlockCache&) = delete;
    CFsBlockCache& operator=(const CFsBlockCache&) = delete;

    // Lays the entries and their blocks out in the area. False (and inactive) when not even one fits.
    bool Init(void* area, uint32_t size, uint32_t blockSize = DEFAULT_BLOCK_SIZE);
    bool IsActive() const { return m_entries != nullptr; }
    // Copies [offset, offset + length) when every byte of it is cached; the result is length or 0.
    uint64_t Read(std::u16string_view name, uint64_t offset, void* buffer, uint64_t length);
    // Stores bytes just read (overwrite false: bytes already cached are kept) or written (overwrite true).
    void Store(std::u16string_view name, uint64_t offset, const void* data, uint64_t length, bool overwrite);
    // Forgets every block of a file.
    void Invalidate(std::u16string_view name);
    // Makes the cache inactive and hands back its area.
    void* Term();

    uint32_t GetEntryCount() const { return m_entryCount; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    uint32_t GetScanLimit() const { return m_scanLimit; }
    // Area bytes that give exactly `entries` entries of the given block size.
    static uint32_t AreaSizeFor(uint32_t entries, uint32_t blockSize = DEFAULT_BLOCK_SIZE);

    // XOR of 32-bit words made of consecutive pairs of UTF-16 units (first unit in the low half).
    static uint32_t HashName(std::u16string_view name);

    // Visits the entries in use from the most recently used on (for diagnostics and tests).
    template <class Visitor>
    void ForEachEntry(Visitor visit) {
        platform::ScopedCriticalSection hold(m_lock);
        for (const Entry* e = m_newest; e != nullptr; e = e->older)
            visit(*e);
    }

private:
    Entry* Find(std::u16string_view name, uint32_t hash, uint64_t blockStart, uint64_t start, uint64_t end,
                Entry* except);
    void Unlink(Entry* entry);
    void PushNewest(Entry* entry);
    Entry* TakeEntry();
    uint64_t BlockStart(uint64_t offset) const { return offset - offset % m_blockSize; }

    void* m_area = nullptr;
    Entry* m_entries = nullptr;
    uint32_t m_entryCount = 0;
    Entry* m_newest = nullptr;
    Entry* m_oldest = nullptr;
    Entry* m_free = nullptr;
    uint32_t m_blockSize = 0;
    uint32_t m_scanLimit = 0;
    platform::CriticalSection m_lock;
};

}  // namespace plume
