#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtools {

// Writes the low `width` bytes of value at `at`, least significant first; the bytes must exist.
inline void PutLe(std::vector<uint8_t>& out, size_t at, uint64_t value, uint32_t width) {
    for (uint32_t i = 0; i < width; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace kvtools
