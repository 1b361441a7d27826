#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace kvtools {

// Bitmap encodings of a font-set glyph (the top 4 bits of its bitmap word).
enum class GlyphEncoding : uint8_t {
    Packed4 = 0,    // rows of ceil(width / 2) bytes, high nibble = left pixel
    RunLength = 1,  // bytes of (run length - 1) << 4 | palette index
    Smallest = 0xFF // whichever of the two is shorter (the writer decides per glyph)
};

// One glyph as the writer takes it: metrics for both writing directions and width x height palette
// indexes (0-15), rows top to bottom.
struct FontsetGlyph {
    uint8_t width = 0;
    uint8_t height = 0;
    int8_t xOffset = 0;       // horizontal writing: left edge from the pen
    int8_t ascent = 0;        // horizontal writing: rows above the baseline
    int8_t advance = 0;       // horizontal writing: pen step
    int8_t verticalX = 0;     // vertical writing: left edge from the column's left edge
    int8_t verticalY = 0;     // vertical writing: top edge from the pen
    int8_t verticalAdvance = 0;
    GlyphEncoding encoding = GlyphEncoding::Smallest;
    // Written as the encoding field instead of encoding when non-zero (tests of unknown encodings).
    uint8_t rawEncoding = 0;
    std::vector<uint8_t> pixels;
};

// A style: the glyphs by UTF-16 code. Codes without a glyph point at an empty glyph.
struct FontsetStyle {
    std::map<uint16_t, FontsetGlyph> glyphs;
};

using FontsetPalette = std::array<uint32_t, 16>;

struct FontsetSource {
    std::vector<FontsetStyle> styles;
    std::vector<FontsetPalette> palettes;
};

// Offsets of the parts of a written font set, for tests that damage a file on purpose.
struct FontsetLayout {
    uint32_t styleOffsetTable = 0;         // S x u32
    uint32_t paletteStart = 0;             // P x 64 bytes
    std::vector<uint32_t> styleOffsets;    // each style block: 65,536 x u16, then the glyph entries
    uint32_t bitmapStart = 0;              // glyph bitmap data
    uint32_t totalSize = 0;
};

inline constexpr uint32_t FONTSET_HEADER_SIZE = 32;
inline constexpr uint32_t FONTSET_CODE_INDEX_SIZE = 65536 * 2;
inline constexpr uint32_t FONTSET_GLYPH_ENTRY_SIZE = 12;

// The glyph bitmap encoders; pixels holds width x height indexes 0-15.
std::vector<uint8_t> EncodePacked4(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height);
std::vector<uint8_t> EncodeRunLength(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height);

// Writes the font-set file ("_N1G", version "0000"): header, style offsets, palettes, style blocks, glyph
// bitmaps. Glyph entry 0 of every style is an empty glyph that codes without a glyph use. Throws
// std::invalid_argument for a glyph whose pixel count is not width x height, a pixel above 15, no style,
// or a file larger than the format can address.
std::vector<uint8_t> WriteFontsetFile(const FontsetSource& source, FontsetLayout* layout = nullptr);

// A palette for text drawn white and tinted by vertex colour: index i has alpha i x 17 (0 transparent,
// 15 opaque) over the given colour (0xRRGGBB).
FontsetPalette MakeAlphaRampPalette(uint32_t rgb);

}  // namespace kvtools
