/*
 * Decodes the little-endian archive index into memory entries; the table parser checks the length
 * once, then the entry parser reads each 32-byte record unchecked.
 */
#include "data/SArchiveEntry.h"

#include <bit>
#include <cstring>

namespace {

template <class T>
T ReadLe(const uint8_t* p) {
    T value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Copied rather than cast, since p need not be aligned for T.
        std::memcpy(&value, p, sizeof(T));
    } else {
        // Starts at the highest byte: 34 12 gives 0x12, then 0x1234.
        for (size_t i = sizeof(T); i-- > 0;)
            value = static_cast<T>((value << 8) | p[i]);
    }
    return value;
}

}  // namespace

void ParseArchiveIndexEntry(const uint8_t* raw, SArchiveEntry& entry) {
    entry.dataOffset = ReadLe<uint64_t>(raw);
    entry.size = ReadLe<uint32_t>(raw + 8);
    entry.storedSize = ReadLe<uint32_t>(raw + 16);
    entry.compressed = ReadLe<uint64_t>(raw + 24) != 0 ? 1 : 0;
    // Size alone decides presence, whatever the other fields hold.
    entry.fileNumber = entry.size != 0 ? 0 : ARCHIVE_FILE_ABSENT;
}

bool ParseArchiveIndex(const uint8_t* index, uint64_t indexSize, SArchiveEntry* entries) {
    if (index == nullptr || entries == nullptr || indexSize < ARCHIVE_INDEX_SIZE)
        return false;
    for (uint32_t i = 0; i < ARCHIVE_ENTRY_COUNT; ++i)
        ParseArchiveIndexEntry(index + uint64_t{i} * ARCHIVE_INDEX_ENTRY_SIZE, entries[i]);
    return true;
}
