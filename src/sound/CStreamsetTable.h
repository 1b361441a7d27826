#pragma once
#include "sound/SoundBankFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sonel {

// The header and track table of a stream set file, checked once when parsed: the header and table size,
// the whole-file size against the real size of the file, and every track offset against the whole size.
class CStreamsetTable {
public:
    // The number of bytes to read from the start of the file to have the header and the whole table, from
    // the 24-byte header alone; 0 when the header is damaged (then Parse fails too).
    static uint32_t TableBytes(std::span<const uint8_t> header, uint64_t fileSize);

    // bytes: at least the header and table (the file's first TableBytes bytes, or the whole file);
    // fileSize: the size of the file or memory block that holds the set. False with a reason when the
    // set is damaged: a bad magic, a table size below 24 or not 24 + 4n, a table or whole size past the
    // file, or a track offset at or past the whole size.
    bool Parse(std::span<const uint8_t> bytes, uint64_t fileSize, std::string* why = nullptr);

    uint32_t GetTrackCount() const { return m_trackCount; }
    uint32_t GetFileSize() const { return m_header.fileSize; }
    // The byte offset of a track in the file; false for an index past the table.
    bool GetTrackOffset(uint32_t index, uint32_t* offset) const;
    // Where a track begins and ends: it ends where the next track of the set begins (the nearest offset
    // above its own), the last one at the whole size.
    bool GetTrackRange(uint32_t index, uint64_t* offset, uint64_t* end) const;

private:
    SSoundStreamsetHeader m_header{};
    std::span<const uint8_t> m_table;
    uint32_t m_trackCount = 0;
};

}  // namespace sonel
