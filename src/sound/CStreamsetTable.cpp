/*
 * Checks the header of a stream set, then judges each table entry by itself, so one bad offset
 * does not cost the others. Parse keeps the header, a view of the table and a damage flag per
 * entry; CheckTrackStarts can then add flags by reading the data, and the getters answer from
 * those flags. The table is a view, not a copy, so the bytes given to Parse must outlive the use
 * of this object.
 */
#include "sound/CStreamsetTable.h"
#include "sound/FailWithReason.h"

#include <algorithm>
#include <cstring>

namespace sonel {
namespace {


const char* CheckHeader(const SSoundStreamsetHeader& header, uint64_t fileSize) {
    if (std::memcmp(header.magic, "_L1G", 4) != 0 || std::memcmp(header.zeros, "0000", 4) != 0)
        return "stream set: bad magic";
    if (header.fileSize > fileSize)
        return "stream set: whole size past the end of the file";
    // The lower bound is tested before the subtraction, which is unsigned and would wrap. The size
    // counts the 24-byte header: 32 means two entries.
    if (header.tableSize < sizeof(SSoundStreamsetHeader) || header.tableSize > header.fileSize ||
        (header.tableSize - sizeof(SSoundStreamsetHeader)) % 4 != 0)
        return "stream set: bad table size";
    return nullptr;
}

}  // namespace

uint32_t CStreamsetTable::TableBytes(std::span<const uint8_t> header, uint64_t fileSize) {
    if (header.size() < sizeof(SSoundStreamsetHeader))
        return 0;
    SSoundStreamsetHeader record;
    std::memcpy(&record, header.data(), sizeof(record));
    return CheckHeader(record, fileSize) == nullptr ? record.tableSize : 0;
}

bool CStreamsetTable::Parse(std::span<const uint8_t> bytes, uint64_t fileSize, std::string* why) {
    *this = CStreamsetTable();
    // The object has just been reset, so a failure from here on leaves no tracks instead of those
    // of an earlier set.
    if (bytes.size() < sizeof(SSoundStreamsetHeader))
        return Fail(why, "stream set: shorter than its header");
    SSoundStreamsetHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (const char* problem = CheckHeader(header, fileSize))
        return Fail(why, problem);
    if (header.tableSize > bytes.size())
        return Fail(why, "stream set: track table not read whole");
    m_header = header;
    m_table = bytes.subspan(sizeof(SSoundStreamsetHeader), header.tableSize - sizeof(SSoundStreamsetHeader));
    m_trackCount = static_cast<uint32_t>(m_table.size() / 4);
    m_damaged.assign(m_trackCount, false);
    for (uint32_t i = 0; i < m_trackCount; ++i) {
        const uint32_t offset = RawOffset(i);
        // With a table size of 32 and a whole size of 1000, offsets 32 to 999 pass; 31 and 1000
        // are damaged.
        m_damaged[i] = offset < header.tableSize || offset >= header.fileSize;
    }
    return true;
}

bool CStreamsetTable::IsTrackStart(std::span<const uint8_t> head) {
    const auto is = [&](size_t at, const char* magic) {
        return head.size() >= at + 4 && std::memcmp(head.data() + at, magic, 4) == 0;
    };
    // Every page of an Ogg stream begins "OggS"; only the first one carries the beginning-of-stream flag.
    if (is(0, "OggS"))
        return head.size() > 5 && (head[5] & 0x02) != 0;
    return is(0, "POVS") || (is(0, "RIFF") && (is(8, "WAVE") || is(8, "XWMA")));
}

void CStreamsetTable::CheckTrackStarts(const FReadHead& read) {
    for (uint32_t i = 0; i < m_trackCount; ++i) {
        if (m_damaged[i])
            continue;
        const uint32_t offset = RawOffset(i);
        uint8_t head[12] = {};
        // An undamaged offset lies below the whole size, so this cannot wrap; near the end it asks
        // for fewer than 12 bytes.
        const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(sizeof head, m_header.fileSize - offset));
        const int64_t got = read(offset, head, size);
        // The count is held to size, so the span stays inside head whatever the reader reports.
        m_damaged[i] = got <= 0 || !IsTrackStart({head, static_cast<size_t>(std::min<int64_t>(got, size))});
    }
}

uint32_t CStreamsetTable::RawOffset(uint32_t index) const {
    uint32_t offset;
    // Copied bytewise because the view may start at an unaligned address.
    std::memcpy(&offset, m_table.data() + uint64_t{4} * index, 4);
    return offset;
}

bool CStreamsetTable::GetTrackOffset(uint32_t index, uint32_t* offset) const {
    if (index >= m_trackCount || m_damaged[index])
        return false;
    *offset = RawOffset(index);
    return true;
}

bool CStreamsetTable::GetTrackRange(uint32_t index, uint64_t* offset, uint64_t* end) const {
    uint32_t start;
    if (!GetTrackOffset(index, &start))
        return false;
    // The table need not be sorted, so every entry is looked at. With offsets 40, 500, 500, 200
    // and whole size 1000, the first track ends at 200, the last at 500, and both at 500 run to
    // 1000: the strict comparison keeps duplicates from ending each other.
    uint64_t next = m_header.fileSize;
    for (uint32_t i = 0; i < m_trackCount; ++i) {
        uint32_t other;
        if (GetTrackOffset(i, &other) && other > start)
            next = std::min<uint64_t>(next, other);
    }
    *offset = start;
    *end = next;
    return true;
}

}  // namespace sonel
