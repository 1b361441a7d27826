#pragma once
#include "sound/SoundBankFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace sonel {

// The header and track table of a stream set file, checked once when parsed: the header and table size,
// the whole-file size against the real size of the file, and every track offset. A damaged entry (inside
// the header and table, at or past the whole size, or, once CheckTrackStarts has looked, not at the start
// of a track) fails alone: it is never played and never ends another track, so its neighbours play whole.
class CStreamsetTable {
public:
    // Reads up to size bytes of the file at offset into head: the number read, or negative on an error.
    using FReadHead = std::function<int64_t(uint64_t offset, uint8_t* head, uint32_t size)>;

    // The number of bytes to read from the start of the file to have the header and the whole table, from
    // the 24-byte header alone; 0 when the header is damaged (then Parse fails too).
    static uint32_t TableBytes(std::span<const uint8_t> header, uint64_t fileSize);

    // bytes: at least the header and table (the file's first TableBytes bytes, or the whole file);
    // fileSize: the size of the file or memory block that holds the set. False with a reason when the
    // set is damaged: a bad magic, a table size below 24 or not 24 + 4n, a table or whole size past the
    // file. Damaged entries are marked, not refused.
    bool Parse(std::span<const uint8_t> bytes, uint64_t fileSize, std::string* why = nullptr);
    // Marks the entries whose first bytes are not those of a track the readers take (an Ogg stream's
    // first page, a scrambled Ogg header, a RIFF WAVE or XWMA).
    void CheckTrackStarts(const FReadHead& read);
    static bool IsTrackStart(std::span<const uint8_t> head);

    uint32_t GetTrackCount() const { return m_trackCount; }
    uint32_t GetFileSize() const { return m_header.fileSize; }
    // The byte offset of a track in the file; false for an index past the table or a damaged entry.
    bool GetTrackOffset(uint32_t index, uint32_t* offset) const;
    // Where a track begins and ends: it ends where the next track of the set begins (the nearest offset
    // of a sound entry above its own), the last one at the whole size. False as GetTrackOffset.
    bool GetTrackRange(uint32_t index, uint64_t* offset, uint64_t* end) const;

private:
    uint32_t RawOffset(uint32_t index) const;

    SSoundStreamsetHeader m_header{};
    std::span<const uint8_t> m_table;
    uint32_t m_trackCount = 0;
    std::vector<bool> m_damaged;  // one per entry
};

}  // namespace sonel
