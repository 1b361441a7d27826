/*
 * Packs byte blobs behind a table of offsets and sizes, reserving the table first and filling it
 * in while the blobs are appended.
 */
#include "tools/lib/ResourcePackWriter.h"

#include <cstddef>

namespace kvtools {

namespace {

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> WriteResourcePack(const std::vector<std::vector<uint8_t>>& blobs) {
    std::vector<uint8_t> out(4 + 8 * blobs.size(), 0);
    PutWord(out, 0, static_cast<uint32_t>(blobs.size()));
    for (size_t i = 0; i < blobs.size(); ++i) {
        while (out.size() % 4 != 0)
            out.push_back(0);
        // Blobs of 5 and 3 bytes start at 20 and 28; the stored sizes leave out the padding.
        PutWord(out, 4 + 8 * i, static_cast<uint32_t>(out.size()));
        PutWord(out, 8 + 8 * i, static_cast<uint32_t>(blobs[i].size()));
        out.insert(out.end(), blobs[i].begin(), blobs[i].end());
    }
    return out;
}

}  // namespace kvtools
