#pragma once
#include <cstdint>

namespace sonel {

// Format tags and the PCM sub-format of the wave headers the readers and the voices meet.
inline constexpr uint16_t kTagWma2 = 0x161;
inline constexpr uint16_t kTagWmaPro = 0x162;
inline constexpr uint8_t kSubtypePcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

}  // namespace sonel
