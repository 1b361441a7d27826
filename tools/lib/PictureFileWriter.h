#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// Writes the picture files the program's decoders read: uncompressed BMPs and JPEGs in the colour spaces
// and modes that matter to the decoders.

// An RGB picture, rows from the top, 3 bytes per pixel (red, green, blue).
struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

// A picture of the given size with a simple pattern drawn from the seed.
RgbPicture MakePatternPicture(int32_t width, int32_t height, uint32_t seed);

// A BMP with a 40-byte info header, 8, 24 or 32 bits per pixel, rows bottom-up or (negative height)
// top-down. 8-bit files carry a 256-entry palette of the picture's first colours (at most 256; others are
// mapped to entry 0). 32-bit pixels get alpha 255.
std::vector<uint8_t> WriteBmp(const RgbPicture& picture, int bits, bool topDown);

// A BMP of 1, 4 or 8 bits per pixel (bottom-up): palette entries as 0x00RRGGBB words, one palette index
// per pixel (rows from the top). coloursUsed goes into the header as it is (0: the full palette for the
// depth is written); a palette shorter than the count written is padded with black.
std::vector<uint8_t> WriteIndexedBmp(int32_t width, int32_t height, int bits, const std::vector<uint32_t>& palette,
                                     const std::vector<uint8_t>& indices, uint32_t coloursUsed = 0);
// A 32-bit BMP (bottom-up) of 4-byte pixels (blue, green, red, alpha), rows from the top, alpha kept.
std::vector<uint8_t> WriteBgraBmp(int32_t width, int32_t height, const std::vector<uint8_t>& bgra);

enum class JpegKind { Colour, Progressive, Grayscale, Cmyk };
// A JPEG of the picture: baseline colour, progressive colour, grayscale or CMYK (Adobe-style, 4 components).
std::vector<uint8_t> WriteJpeg(const RgbPicture& picture, JpegKind kind, int quality = 90);

}  // namespace kvtools
