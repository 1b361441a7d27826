#include "data/SArchiveEntry.h"

namespace {

uint64_t ReadLe(const uint8_t* p, int width) {
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

}  // namespace

bool ParseArchiveIndex(const uint8_t* index, uint64_t indexSize, SArchiveEntry* entries) {
    if (index == nullptr || entries == nullptr || indexSize < ARCHIVE_INDEX_SIZE)
        return false;
    for (uint32_t i = 0; i < ARCHIVE_ENTRY_COUNT; ++i) {
        const uint8_t* raw = index + uint64_t{i} * ARCHIVE_INDEX_ENTRY_SIZE;
        SArchiveEntry& entry = entries[i];
        entry.dataOffset = ReadLe(raw, 8);
        entry.size = static_cast<uint32_t>(ReadLe(raw + 8, 4));
        entry.storedSize = static_cast<uint32_t>(ReadLe(raw + 16, 4));
        entry.compressed = ReadLe(raw + 24, 8) != 0 ? 1 : 0;
        entry.fileNumber = entry.size != 0 ? 0 : ARCHIVE_FILE_ABSENT;
    }
    return true;
}
