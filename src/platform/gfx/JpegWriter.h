#pragma once
#include <cstdint>
#include <string>

namespace platform::gfx {

// Writes pictures as baseline JPEG files through libjpeg. The file appears whole or not at all: it is
// written beside the target under a temporary name and renamed when complete.
class JpegWriter {
public:
    static constexpr int kDefaultQuality = 90;

    // pixels: rows of B, G, R, A bytes (alpha ignored), row 0 at the top, `pitch` bytes apart.
    static bool WriteBgra(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height,
                          uint32_t pitch, int quality = kDefaultQuality);
};

}  // namespace platform::gfx
