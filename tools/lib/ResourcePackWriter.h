#pragma once
#include <cstdint>
#include <vector>

namespace kvtools {

// Writes a pack blob of layout 0: a count word, then an offset and a size word per sub-blob (little-endian,
// offsets from the start of the pack), then the sub-blobs, each starting on a 4-byte boundary.
std::vector<uint8_t> WriteResourcePack(const std::vector<std::vector<uint8_t>>& blobs);

}  // namespace kvtools
