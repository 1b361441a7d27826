// Parses the input as a whole stream set file (as one held in memory), looks at each entry's first bytes
// and reads each track's first and last byte through the ranges it then offers.
#include "sound/CStreamsetTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    sonel::CStreamsetTable table;
    const uint32_t tableBytes = sonel::CStreamsetTable::TableBytes(file, file.size());
    if (!table.Parse(file, file.size()))
        return 0;
    table.CheckTrackStarts([&](uint64_t offset, uint8_t* head, uint32_t bytes) -> int64_t {
        if (offset > file.size() || bytes > file.size() - offset)
            return -1;
        std::copy_n(file.data() + offset, bytes, head);
        return bytes;
    });
    size_t sink = tableBytes;
    for (uint32_t i = 0; i <= table.GetTrackCount(); ++i) {
        uint64_t offset = 0, end = 0;
        if (table.GetTrackRange(i, &offset, &end))
            sink += file.at(offset) + file.at(end - 1);
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
