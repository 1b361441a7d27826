#pragma once
#include "tools/lib/FontsetFileWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtools {

// The Japanese font the demo data set's font set is rendered from (Debian's fonts-ipafont-gothic).
inline constexpr const char* DEFAULT_FONTSET_FONT = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Renders glyphs of one font at one pixel size with FreeType into font-set glyphs: anti-aliased coverage
// in 16 levels (palette index 0 = empty, 15 = full), horizontal metrics from the font with each glyph's
// height counted from the em box's bottom (so a line one em high holds the whole glyph), vertical metrics
// that centre each glyph in a column one em wide and advance one em down.
class FontsetGlyphRenderer {
public:
    // Throws std::runtime_error when the font cannot be opened or the size set.
    FontsetGlyphRenderer(const std::string& fontPath, uint32_t pixelSize);
    ~FontsetGlyphRenderer();
    FontsetGlyphRenderer(const FontsetGlyphRenderer&) = delete;
    FontsetGlyphRenderer& operator=(const FontsetGlyphRenderer&) = delete;

    uint32_t PixelSize() const { return m_pixelSize; }
    // Null when the font has no glyph for the code. Throws std::runtime_error when a glyph's metrics do not
    // fit the font-set entry (a pixel size far too large).
    std::optional<FontsetGlyph> Render(char32_t code) const;
    // Renders every code the font has; the others are left out.
    FontsetStyle RenderStyle(const std::vector<uint16_t>& codes) const;

private:
    std::optional<FontsetGlyph> RenderUserDefined(char32_t code) const;
    struct Library;
    Library* m_ft;
    uint32_t m_pixelSize;
    int m_ascent;  // rows of the em box above the baseline
};

// Every UTF-16 code that Shift-JIS (code page 932) text can hold: the game's texts use nothing else.
std::vector<uint16_t> Cp932Codes();
// The UTF-16 codes of a UTF-8 text (characters outside the basic plane are refused: std::invalid_argument).
std::vector<uint16_t> Utf8ToUtf16Codes(const std::string& utf8);

}  // namespace kvtools
