#pragma once
#include <cstdint>

// One resource of the archive as kept in memory after the index is read (the index's own 32-byte entries
// are parsed by ParseArchiveIndex).
struct SArchiveEntry {
    uint32_t size;          // bytes once read (after inflating); 0: absent
    uint32_t storedSize;    // bytes the entry occupies in the data file
    uint64_t dataOffset;    // where the entry starts in the data file
    uint8_t compressed;     // 1: stored as zlib blocks
    uint8_t fileNumber;     // data file number: 0 for a present entry, 255 for an absent one
};
static_assert(sizeof(SArchiveEntry) == 24);

inline constexpr uint32_t ARCHIVE_ENTRY_COUNT = 65475;
inline constexpr uint32_t ARCHIVE_INDEX_ENTRY_SIZE = 32;
inline constexpr uint32_t ARCHIVE_INDEX_SIZE = ARCHIVE_ENTRY_COUNT * ARCHIVE_INDEX_ENTRY_SIZE;  // 2,095,200
inline constexpr uint8_t ARCHIVE_FILE_ABSENT = 255;

// Fills one entry from its 32 bytes in "LINKDATA.IDX".
void ParseArchiveIndexEntry(const uint8_t* raw, SArchiveEntry& entry);
// Fills the 65,475 entries from the bytes of "LINKDATA.IDX". False (entries untouched) when the index is
// shorter than the whole table: a short index would leave entries undefined.
bool ParseArchiveIndex(const uint8_t* index, uint64_t indexSize, SArchiveEntry* entries);
