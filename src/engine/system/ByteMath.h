#pragma once
#include <cstdint>
#include <cstring>

namespace plume {

// Sizes rounded up to the alignment the engine's blocks keep.
inline uint64_t RoundUp64(uint64_t value) { return (value + 63) & ~uint64_t{63}; }
inline uint32_t Align16(uint32_t value) { return (value + 15u) & ~15u; }

// Fields of the engine's own files, stored in the machine's byte order and not necessarily aligned.
inline uint32_t LoadU32(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}
inline uint16_t LoadU16(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A float's bits, as render states carry them.
inline uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

}  // namespace plume
