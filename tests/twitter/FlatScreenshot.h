#pragma once
// A screenshot of one flat colour, as the picture list's tests write them: a tile or preview on screen then
// tells by its colour which picture it shows.
#include "tools/lib/PictureFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

inline std::string FlatScreenshotJpeg(uint32_t colour, int width = 320, int height = 180) {
    kvtools::RgbPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgb.insert(picture.rgb.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                               static_cast<uint8_t>(colour)});
    const std::vector<uint8_t> jpeg = kvtools::WriteJpeg(picture, kvtools::JpegKind::Colour);
    return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace test_support
