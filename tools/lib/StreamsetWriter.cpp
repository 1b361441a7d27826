/*
 * Builds the file in one growing byte vector: room for the header and offset table comes first,
 * each track is appended as its offset is noted, and the header is copied in last, when the total
 * size is known.
 */
#include "tools/lib/StreamsetWriter.h"

#include "sound/SoundBankFormat.h"

#include <cstring>

namespace kvtools {

std::vector<uint8_t> BuildStreamset(const std::vector<std::vector<uint8_t>>& tracks) {
    const size_t tableSize = sizeof(sonel::SSoundStreamsetHeader) + 4 * tracks.size();
    std::vector<uint8_t> file(tableSize);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const uint32_t offset = static_cast<uint32_t>(file.size());
        // The address is taken afresh on each pass because the insert below may move the vector's
        // storage.
        std::memcpy(file.data() + sizeof(sonel::SSoundStreamsetHeader) + 4 * i, &offset, 4);
        file.insert(file.end(), tracks[i].begin(), tracks[i].end());
    }
    sonel::SSoundStreamsetHeader header{};
    std::memcpy(header.magic, "_L1G", 4);
    std::memcpy(header.zeros, "0000", 4);
    header.fileSize = static_cast<uint32_t>(file.size());
    header.tableSize = static_cast<uint32_t>(tableSize);
    std::memcpy(file.data(), &header, sizeof(header));
    return file;
}

}  // namespace kvtools
