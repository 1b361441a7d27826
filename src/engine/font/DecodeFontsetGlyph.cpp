/*
 * Turns one glyph's 4-bit bitmap into 32-bit pixels through a 16-colour palette. The encoding
 * picks one of two paths, packed nibbles or runs. Both fill the whole width x height area even
 * when the data ends early, and report that by returning false.
 */
#include "engine/font/DecodeFontsetGlyph.h"

#include <cstring>

namespace plume {

bool DecodeFontsetGlyph(const S_FONTSET_GLYPH& glyph, const uint8_t* bitmapData, uint32_t dataSize,
                        const uint8_t* palette, uint32_t* out, uint32_t pitchBytes) {
    const uint32_t encoding = glyph.Encoding();
    if (encoding != FONTSET_GLYPH_PACKED4 && encoding != FONTSET_GLYPH_RUN_LENGTH)
        return false;
    uint32_t colours[16];
    // Copied so that the palette bytes need no 4-byte alignment.
    std::memcpy(colours, palette, sizeof(colours));

    const uint32_t width = glyph.width;
    const uint32_t height = glyph.height;
    const uint32_t start = glyph.BitmapOffset();
    // An offset past the data leaves available at 0, so the glyph comes out wholly in colour 0.
    const uint8_t* data = start <= dataSize ? bitmapData + start : bitmapData + dataSize;
    const uint32_t available = start <= dataSize ? dataSize - start : 0;
    auto row = [&](uint32_t y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<size_t>(y) * pitchBytes);
    };

    bool complete = true;
    if (encoding == FONTSET_GLYPH_PACKED4) {
        // Odd widths pad the last byte of a row: width 5 takes 3 bytes.
        const uint32_t rowBytes = (width + 1) / 2;
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t* pixels = row(y);
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t at = y * rowBytes + x / 2;
                uint8_t index = 0;
                if (at < available)
                    index = (x % 2 == 0) ? data[at] >> 4 : data[at] & 0x0F;
                else
                    complete = false;
                pixels[x] = colours[index];
            }
        }
        return complete;
    }

    // Run-length: runs fill the glyph left to right, row after row, until width x height pixels are covered.
    const uint32_t total = width * height;
    uint32_t painted = 0;
    for (uint32_t at = 0; painted < total && at < available; ++at) {
        // Byte 0x3A paints 4 pixels of colour 10; a run may continue onto the next row.
        const uint32_t run = (data[at] >> 4) + 1u;
        const uint32_t colour = colours[data[at] & 0x0F];
        for (uint32_t i = 0; i < run && painted < total; ++i, ++painted)
            row(painted / width)[painted % width] = colour;
    }
    complete = painted == total;
    for (; painted < total; ++painted)
        row(painted / width)[painted % width] = colours[0];
    return complete;
}

}  // namespace plume
