/*
 * Maps each format to its storage facts and derives row, image and mip chain sizes from them.
 */
#include "platform/gfx/FormatInfo.h"

namespace platform::gfx {

FormatInfo FormatInfo::Of(Format format) {
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
    case FMT_A8B8G8R8: return FormatInfo{true, false, 4, false};
    case FMT_A8: return FormatInfo{true, false, 1, false};
    case FMT_DXT1: return FormatInfo{true, true, 8, false};
    case FMT_DXT3:
    case FMT_DXT5: return FormatInfo{true, true, 16, false};
    case FMT_D24S8: return FormatInfo{true, false, 4, true};
    case FMT_D16: return FormatInfo{true, false, 2, true};
    // Unknown formats keep known false and zero bytes per unit, so their pitch is 0.
    default: return FormatInfo{};
    }
}

uint32_t FormatInfo::Pitch(uint32_t width) const {
    // Rounds up to whole blocks: a DXT1 row 5 texels wide takes 2 blocks, 16 bytes.
    if (compressed) return ((width + 3) / 4) * bytesPerUnit;
    return width * bytesPerUnit;
}

uint32_t FormatInfo::Rows(uint32_t height) const { return compressed ? (height + 3) / 4 : height; }

uint32_t FullLevelCount(uint32_t width, uint32_t height) {
    uint32_t levels = 1;
    // 8 x 2 passes through 4 x 1 and 2 x 1 to 1 x 1, giving 4 levels.
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

}  // namespace platform::gfx
