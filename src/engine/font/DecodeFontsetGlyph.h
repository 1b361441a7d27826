#pragma once
#include "engine/font/S_FONTSET_GLYPH.h"

#include <cstdint>

namespace plume {

// Decodes a glyph's 4-bit bitmap through a palette (16 colours, 64 bytes) into 32-bit pixels: width x height
// pixels at out, rows pitchBytes apart. bitmapData holds dataSize bytes (up to the end of the file); the
// decoder never reads past them, and pixels the data does not reach get palette colour 0. Glyphs of an
// unknown encoding write nothing. False when the data ended early or the encoding is unknown.
bool DecodeFontsetGlyph(const S_FONTSET_GLYPH& glyph, const uint8_t* bitmapData, uint32_t dataSize,
                        const uint8_t* palette, uint32_t* out, uint32_t pitchBytes);

}  // namespace plume
