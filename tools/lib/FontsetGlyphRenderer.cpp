/*
 * Turns lists of UTF-16 codes into glyph styles for the font-set writer, using FreeType for the
 * pixels and iconv to find which codes the Japanese code page can produce. Cp932Codes or
 * Utf8ToUtf16Codes can supply the list, RenderStyle walks it, and Render makes each glyph, passing
 * user-defined codes the font lacks to RenderUserDefined, which calls Render again for a base
 * character. All rendering goes through one FreeType face whose glyph slot is overwritten by each
 * load, so the const methods still change shared state and calls on one renderer must not overlap.
 */
#include "tools/lib/FontsetGlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace kvtools {

// The face goes first because closing the library also destroys its faces. The null checks let
// this clean up after a constructor that stopped part way.
struct FontsetGlyphRenderer::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// The entry stores metrics as signed bytes; a plain cast would wrap 130 to -126 and misplace the
// glyph.
int8_t ToI8(int value, char32_t code) {
    if (value < -128 || value > 127)
        throw std::runtime_error("font set glyph " + std::to_string(static_cast<uint32_t>(code)) +
                                 ": metric out of the entry's range");
    return static_cast<int8_t>(value);
}

// The ideographic comma and full stop (and their full-width forms) sit in the upper right of the em box
// in vertical writing instead of the lower left.
bool MovesUpRightInColumns(char32_t code) {
    return code == 0x3001 || code == 0x3002 || code == 0xFF0C || code == 0xFF0E;
}

}  // namespace

FontsetGlyphRenderer::FontsetGlyphRenderer(const std::string& fontPath, uint32_t pixelSize)
    : m_ft(new Library), m_pixelSize(pixelSize) {
    // The order matters: each FreeType call needs the result of the one before, and || stops at
    // the first failure. The limit of 100 keeps the em size itself within a signed byte.
    if (pixelSize == 0 || pixelSize > 100 || FT_Init_FreeType(&m_ft->library) != 0 ||
        FT_New_Face(m_ft->library, fontPath.c_str(), 0, &m_ft->face) != 0 ||
        FT_Set_Pixel_Sizes(m_ft->face, 0, pixelSize) != 0) {
        // The destructor does not run when a constructor throws, so the handles are released here.
        delete m_ft;
        throw std::runtime_error("cannot open font " + fontPath + " at " + std::to_string(pixelSize) + " pixels");
    }
    const FT_Face face = m_ft->face;
    const double units = static_cast<double>(face->ascender) - face->descender;
    // Shares the em between ascent and descent in the font's own proportion: ascender 880 and
    // descender -120 at 24 pixels give 24 x 880 / 1000 = 21.12, so 21 rows.
    m_ascent = units > 0 ? static_cast<int>(std::lround(pixelSize * face->ascender / units))
                         : static_cast<int>(pixelSize * 7 / 8);
}

FontsetGlyphRenderer::~FontsetGlyphRenderer() { delete m_ft; }

std::optional<FontsetGlyph> FontsetGlyphRenderer::Render(char32_t code) const {
    // The user-defined characters of Shift-JIS (lead byte 0xF0) arrive as U+E000 on; no font has them, so
    // the demo set draws each as a framed ideograph of its own, telling them apart on the editor's panel.
    if (code >= 0xE000 && code < 0xE0C0 && FT_Get_Char_Index(m_ft->face, code) == 0)
        return RenderUserDefined(code);
    const FT_Face face = m_ft->face;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    // Index 0 is FreeType's missing-glyph symbol; without this test its placeholder would be drawn
    // for codes the font lacks.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return std::nullopt;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Width and height must fit the entry's bytes. The pixel mode is tested only when there are
    // rows, as a blank has no pixels to read.
    if (bitmap.width > 255 || bitmap.rows > 255 || (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY))
        throw std::runtime_error("font set glyph " + std::to_string(static_cast<uint32_t>(code)) +
                                 ": bitmap not 8-bit grey or larger than 255 pixels");

    FontsetGlyph glyph;
    glyph.width = static_cast<uint8_t>(bitmap.width);
    glyph.height = static_cast<uint8_t>(bitmap.rows);
    glyph.pixels.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // Rounds to the nearest of 16 steps: with 255 levels, grey 8 gives 0, grey 9 gives 1 and grey
    // 128 gives 8.
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (uint32_t y = 0; y < bitmap.rows; ++y)
        for (uint32_t x = 0; x < bitmap.width; ++x) {
            // Rows are pitch bytes apart, which can differ from the width, so the source index
            // must not use the glyph's width.
            const int grey = bitmap.buffer[static_cast<ptrdiff_t>(y) * bitmap.pitch + x];
            glyph.pixels[static_cast<size_t>(y) * glyph.width + x] =
                static_cast<uint8_t>((grey * 15 + levels / 2) / levels);
        }

    const int em = static_cast<int>(m_pixelSize);
    glyph.xOffset = ToI8(slot->bitmap_left, code);
    // The program puts a line's baseline one em below its top (the ideographic space's cell) and clips a text
    // to its box, so the height above the baseline is measured from the em box's bottom: the font's descent
    // lies inside the line. A glyph reaching lower still (a deep descender) is raised onto that bottom, and
    // one taller than the em box keeps its top inside the line.
    const int rows = static_cast<int>(bitmap.rows);
    // With em 24 and m_ascent 21, a top of 18 over 20 rows gives 18 + 3 = 21. A top of 12 over 18
    // rows gives 15, too little for its rows, and is raised to 18; 26 rows are held at 24.
    int ascent = slot->bitmap_top + (em - m_ascent);
    if (ascent < rows)
        ascent = std::min(rows, em);
    glyph.ascent = ToI8(std::min(ascent, em), code);
    // FreeType counts advances in 1/64 pixel; adding 32 before the shift rounds to nearest, so
    // 1000 (15.6 pixels) becomes 16.
    glyph.advance = ToI8(static_cast<int>((slot->advance.x + 32) >> 6), code);
    int vx = (em - glyph.width) / 2;
    int vy = m_ascent - slot->bitmap_top;
    // At em 24 the mark moves 15 pixels right of its normal left bearing and 15 up: a top of 4
    // gives 21 - 4 = 17, then 2 from the top of the cell.
    if (MovesUpRightInColumns(code)) {
        vx = slot->bitmap_left + em * 5 / 8;
        vy -= em * 5 / 8;
    }
    glyph.verticalX = ToI8(vx, code);
    glyph.verticalY = ToI8(vy, code);
    glyph.verticalAdvance = ToI8(em, code);
    if (glyph.width == 0 || glyph.height == 0) {
        // A blank (the spaces): an empty cell as wide as its advance and one em high, so that measuring
        // by the ideographic space's cell gives the em box.
        glyph.width = static_cast<uint8_t>(std::clamp<int>(glyph.advance, 0, 255));
        glyph.height = static_cast<uint8_t>(em);
        glyph.xOffset = 0;
        glyph.ascent = ToI8(em, code);
        // Worked out again because vx above was based on the bitmap's width, not on the advance
        // now used.
        glyph.verticalX = ToI8((em - glyph.width) / 2, code);
        glyph.verticalY = 0;
        glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    }
    return glyph;
}

std::optional<FontsetGlyph> FontsetGlyphRenderer::RenderUserDefined(char32_t code) const {
    // Steps of 150 spread the bases out: 0xE000 starts at 0x4E00 and 0xE001 at 0x4E96, each moving
    // up past codes the font lacks while below 0x9FA0. For the 192 codes Render passes here the
    // base stays below 0xE000, so the call to Render cannot come back to this method.
    char32_t baseCode = 0x4E00 + (code - 0xE000) * 150;
    while (baseCode < 0x9FA0 && FT_Get_Char_Index(m_ft->face, baseCode) == 0)
        ++baseCode;
    const std::optional<FontsetGlyph> base = Render(baseCode);
    if (!base)
        return std::nullopt;
    const int em = static_cast<int>(m_pixelSize);
    FontsetGlyph glyph;
    glyph.width = static_cast<uint8_t>(em);
    glyph.height = static_cast<uint8_t>(em);
    glyph.pixels.assign(static_cast<size_t>(em) * em, 0);
    for (int y = 0; y < base->height; ++y)
        for (int x = 0; x < base->width; ++x) {
            const int tx = x + base->xOffset, ty = y + m_ascent - base->ascent;
            // Parts of the base outside the em square are dropped; without the test they would be
            // written into a neighbouring row or outside the vector.
            if (tx >= 0 && tx < em && ty >= 0 && ty < em)
                glyph.pixels[static_cast<size_t>(ty) * em + tx] = base->pixels[static_cast<size_t>(y) * base->width + x];
        }
    // Drawn after the copy so that the frame stays unbroken where the character touches the edge.
    for (int i = 0; i < em; ++i) {
        glyph.pixels[static_cast<size_t>(i)] = glyph.pixels[static_cast<size_t>(em - 1) * em + i] = 15;
        glyph.pixels[static_cast<size_t>(i) * em] = glyph.pixels[static_cast<size_t>(i) * em + em - 1] = 15;
    }
    glyph.xOffset = 0;
    glyph.ascent = ToI8(em, code);
    glyph.advance = ToI8(em, code);
    glyph.verticalX = 0;
    glyph.verticalY = 0;
    glyph.verticalAdvance = ToI8(em, code);
    return glyph;
}

FontsetStyle FontsetGlyphRenderer::RenderStyle(const std::vector<uint16_t>& codes) const {
    FontsetStyle style;
    for (uint16_t code : codes) {
        // Code 0 gets no glyph and so falls to the style's empty entry. Repeated codes are skipped
        // before the costly rendering.
        if (code == 0 || style.glyphs.count(code) != 0)
            continue;
        if (std::optional<FontsetGlyph> glyph = Render(code))
            style.glyphs.emplace(code, std::move(*glyph));
    }
    return style;
}

std::vector<uint16_t> Cp932Codes() {
    // The explicit little-endian name keeps iconv from writing a byte order mark, which would
    // spoil the two-byte length test below.
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP932");
    // A set, because several CP932 byte pairs stand for the same character; it also makes the
    // result sorted.
    std::set<uint16_t> codes;
    auto convert = [&](const char* bytes, size_t length) {
        char in[2] = {bytes[0], length > 1 ? bytes[1] : '\0'};
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = length;
        size_t outLeft = sizeof(out);
        // Resets the converter, so that a rejected pair leaves no state behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Accepts only input that is consumed whole and gives exactly one UTF-16 unit; unassigned
        // pairs drop out here, so the loops below may try every combination.
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
            sizeof(out) - outLeft == 2)
            codes.insert(static_cast<uint16_t>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8));
    };
    // Single bytes: printable ASCII up to 0x7E and the half-width katakana from 0xA1 to 0xDF.
    for (int b = 0x20; b <= 0xDF; ++b)
        if (b < 0x7F || b >= 0xA1) {
            const char c = static_cast<char>(b);
            convert(&c, 1);
        }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Values from 0xA0 to 0xDF do not start a pair in this code page.
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            convert(pair, 2);
        }
    }
    iconv_close(cd);
    return {codes.begin(), codes.end()};
}

std::vector<uint16_t> Utf8ToUtf16Codes(const std::string& utf8) {
    std::vector<uint16_t> codes;
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        uint32_t cp;
        size_t extra;
        // The lead byte gives the length and the top bits: E3 81 82 starts with 3, then 0xC1, then
        // 0x3042. Four-byte leads and stray continuation bytes end in the throw, so at most 16
        // bits remain and the cast below loses nothing.
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else {
            throw std::invalid_argument("text holds a character outside the basic plane or bad UTF-8");
        }
        for (size_t k = 1; k <= extra; ++k) {
            // Also catches a text that ends in the middle of a character.
            if (i + k >= utf8.size() || (static_cast<uint8_t>(utf8[i + k]) & 0xC0) != 0x80)
                throw std::invalid_argument("bad UTF-8");
            cp = cp << 6 | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        }
        codes.push_back(static_cast<uint16_t>(cp));
        i += extra + 1;
    }
    return codes;
}

}  // namespace kvtools
