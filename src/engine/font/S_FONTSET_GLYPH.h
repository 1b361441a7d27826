#pragma once
#include <cstddef>
#include <cstdint>

namespace plume {

// One glyph entry of a style block (12 bytes in the file).
#pragma pack(push, 1)
struct S_FONTSET_GLYPH {
    uint8_t width;
    uint8_t height;
    int8_t xOffset;          // horizontal writing: left edge from the pen
    int8_t ascent;           // horizontal writing: height above the baseline
    int8_t advance;          // horizontal writing
    int8_t verticalX;        // vertical writing: left edge within the column
    int8_t verticalY;        // vertical writing: top edge from the pen
    int8_t verticalAdvance;  // vertical writing
    uint32_t bitmap;         // low 28 bits: offset from the glyph bitmap data; top 4 bits: encoding

    uint32_t BitmapOffset() const { return bitmap & 0x0FFFFFFF; }
    uint32_t Encoding() const { return bitmap >> 28; }
};
#pragma pack(pop)
static_assert(sizeof(S_FONTSET_GLYPH) == 12);
static_assert(offsetof(S_FONTSET_GLYPH, verticalAdvance) == 7);
static_assert(offsetof(S_FONTSET_GLYPH, bitmap) == 8);

enum E_FONTSET_GLYPH_ENCODING : uint32_t {
    FONTSET_GLYPH_PACKED4 = 0,     // rows of ceil(width / 2) bytes, high nibble = left pixel
    FONTSET_GLYPH_RUN_LENGTH = 1,  // bytes: high nibble + 1 = run length, low nibble = palette index
};

// The glyph entry of a code in a style block (read unaligned, as the block lies in the file). The block must
// come from CFontset::GetStyleBlock, whose glyph numbers the loader has checked.
S_FONTSET_GLYPH ReadFontsetGlyph(const uint8_t* styleBlock, uint16_t code);

}  // namespace plume
