#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A BMP picture turned into texels for a texture: 4 bytes per texel (blue, green, red, alpha), rows from
// the top.
struct SBmpTexels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;
};

enum class EBmpTexels {
    Ok,
    NotBmp,        // no "BM", or shorter than its 54-byte header
    BadDepth,      // not 1, 4, 8, 24 or 32 bits per pixel
    BadSize,       // width or height 0 or less, or above 4,096
    Damaged,       // rows or palette beyond the end of the file, or a pixel naming a colour the palette lacks
};

// Converts a BMP of 1, 4 or 8 bits (with a palette of the header's colours-used count, taken as 2, 16 or
// 256 when 0 or larger), 24 or 32 bits. The palette follows the 54-byte header and the rows follow the
// palette, bottom row first, each padded to 4 bytes. Below 32 bits every texel is opaque, except pure
// magenta (red 255, green 0, blue 255), which becomes transparent black; 32-bit pixels keep their alpha.
// A picture that fails any check is refused whole; nothing outside [bmp, bmp + size) is read.
EBmpTexels ConvertBmpToTexels(const uint8_t* bmp, size_t size, SBmpTexels* out);

// Bytes of one stored row: the row's bits rounded up to whole bytes, then to a multiple of 4.
size_t BmpRowStride(uint32_t bits, uint32_t width);
