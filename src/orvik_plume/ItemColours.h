#pragma once
#include <cstdint>

namespace orvik_plume {

// Text colours of the dialog items: enabled and disabled.
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kGrey = 0xFFC8C8C8;

// Positions along a track closer than this count as the same (one part in about 840).
inline constexpr float kTolerance = 0.0011920929f;

}  // namespace orvik_plume
