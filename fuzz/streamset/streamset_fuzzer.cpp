// Parses the input as a whole stream set file (as one held in memory) and reads each track's first byte
// through the offsets it then offers.
#include "sound/CStreamsetTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    sonel::CStreamsetTable table;
    const uint32_t tableBytes = sonel::CStreamsetTable::TableBytes(file, file.size());
    if (!table.Parse(file, file.size()))
        return 0;
    size_t sink = tableBytes;
    for (uint32_t i = 0; i <= table.GetTrackCount(); ++i) {
        uint32_t offset = 0;
        if (table.GetTrackOffset(i, &offset))
            sink += file.at(offset);
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
