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
    if (bytes.size() < sizeof(SSoundStreamsetHeader))
        return Fail(why, "stream set: shorter than its header");
    SSoundStreamsetHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    if (const char* problem = CheckHeader(header, fileSize))
        return Fail(why, problem);
    if (header.tableSize > bytes.size())
        return Fail(why, "stream set: track table not read whole");
    const std::span<const uint8_t> table =
        bytes.subspan(sizeof(SSoundStreamsetHeader), header.tableSize - sizeof(SSoundStreamsetHeader));
    for (size_t at = 0; at < table.size(); at += 4) {
        uint32_t offset;
        std::memcpy(&offset, table.data() + at, 4);
        if (offset >= header.fileSize)
            return Fail(why, "stream set: track offset past the end");
    }
    m_header = header;
    m_table = table;
    m_trackCount = static_cast<uint32_t>(table.size() / 4);
    return true;
}

bool CStreamsetTable::GetTrackOffset(uint32_t index, uint32_t* offset) const {
    if (index >= m_trackCount)
        return false;
    std::memcpy(offset, m_table.data() + uint64_t{4} * index, 4);
    return true;
}

bool CStreamsetTable::GetTrackRange(uint32_t index, uint64_t* offset, uint64_t* end) const {
    uint32_t start;
    if (!GetTrackOffset(index, &start))
        return false;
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
