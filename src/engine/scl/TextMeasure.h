#pragma once
#include "engine/scl/ILayoutTextServices.h"

#include <cstdint>

namespace plume::scl {

inline constexpr char16_t kCR = u'\r';
inline constexpr char16_t kLF = u'\n';

// Text measuring over zero-terminated UTF-16 texts. A CR is a line break and the char after it is skipped;
// a LF alone is a line break.

// 1 + the number of line breaks.
int32_t CountLines(const char16_t* text);
// line < 0: chars before the terminator; else the length of that line (0 when the text ends first).
int32_t GetLineLength(const char16_t* text, int32_t line);
// Copies the text without CR and LF into out (bytes long); false when out is shorter than
// (length + 1) x 2 bytes.
bool StripLineBreaks(char16_t* out, const char16_t* text, uint32_t bytes);
// Width of a line (the whole text when line < 0): the glyph advances plus the spacing between glyphs.
int32_t MeasureStringWidth(const char16_t* text, const ILayoutFontMetrics& font, uint32_t style, float scale,
                           int32_t letterSpacing, int32_t line);
// Size of the ideographic space cell of a style, scaled; false when the font has no such glyph.
bool GetReferenceGlyphSize(float* width, float* height, const ILayoutFontMetrics& font, uint32_t style,
                           float horizontalScale, float verticalScale);
// Height of a line: the ideographic space's height x scale + extra, truncated.
int32_t GetLineHeight(const ILayoutFontMetrics& font, uint32_t style, float scale, int32_t extra);

}  // namespace plume::scl
