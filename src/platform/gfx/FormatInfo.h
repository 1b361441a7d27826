#pragma once
#include "platform/gfx/GfxConstants.h"

#include <cstdint>

namespace platform::gfx {

// Storage facts about the formats the device can hold in textures and surfaces.
struct FormatInfo {
    bool known = false;
    bool compressed = false;      // 4 x 4 blocks
    uint32_t bytesPerUnit = 0;    // per pixel, or per block when compressed
    bool depthStencil = false;

    static FormatInfo Of(Format format);

    // Bytes from one row (one block row when compressed) to the next, and bytes of a whole image.
    uint32_t Pitch(uint32_t width) const;
    uint32_t Rows(uint32_t height) const;
    uint64_t ImageBytes(uint32_t width, uint32_t height) const { return uint64_t{Pitch(width)} * Rows(height); }
};

// Size of mip level `level` of a dimension (at least 1).
inline uint32_t LevelSize(uint32_t size, uint32_t level) {
    const uint32_t shifted = level >= 32 ? 0 : size >> level;
    return shifted == 0 ? 1 : shifted;
}

// Number of levels of a full chain down to 1 x 1.
uint32_t FullLevelCount(uint32_t width, uint32_t height);

}  // namespace platform::gfx
