/*
 * Measures and splits zero-terminated UTF-16 texts for the layout. SkipBreak defines how far a
 * line break reaches, and the line functions step with it, so they agree on where a line starts.
 * Sizes come from the font metrics, and the computed widths and heights pass through Saturate
 * before they become integers.
 */
#include "engine/scl/TextMeasure.h"

#include <cstring>

namespace plume::scl {
namespace {

constexpr char16_t kIdeographicSpace = u'\u3000';

// Moves past a line break at p; the char after a CR is skipped unless it is the terminator.
const char16_t* SkipBreak(const char16_t* p) {
    // Whatever follows the CR is dropped, not just a LF: two CRs in a row make one break.
    if (*p == kCR)
        return p[1] != 0 ? p + 2 : p + 1;
    return p + 1;
}

// A measured value as an int, saturated (scales and spacings come from files).
int32_t Saturate(double v) {
    // NaN is the one value unequal to itself. The range tests must precede the cast, which is
    // undefined for values an int32_t cannot hold.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t CountLines(const char16_t* text) {
    int32_t lines = 1;
    if (text == nullptr)
        return lines;
    for (const char16_t* p = text; *p != 0;) {
        if (*p == kCR || *p == kLF) {
            ++lines;
            p = SkipBreak(p);
        } else {
            ++p;
        }
    }
    return lines;
}

int32_t GetLineLength(const char16_t* text, int32_t line) {
    if (text == nullptr)
        return 0;
    const char16_t* p = text;
    if (line < 0) {
        int32_t count = 0;
        while (p[count] != 0)
            ++count;
        return count;
    }
    for (int32_t skipped = 0; skipped < line;) {
        if (*p == 0)
            return 0;
        if (*p == kCR || *p == kLF) {
            p = SkipBreak(p);
            ++skipped;
        } else {
            ++p;
        }
    }
    int32_t count = 0;
    while (p[count] != 0 && p[count] != kCR && p[count] != kLF)
        ++count;
    return count;
}

bool StripLineBreaks(char16_t* out, const char16_t* text, uint32_t bytes) {
    const int32_t length = GetLineLength(text, -1);
    // The length counts the breaks too, so the size asked for may exceed what is written.
    if (out == nullptr || uint64_t{bytes} < (uint64_t(length) + 1) * 2)
        return false;
    // Clearing the buffer also supplies the terminator. As this happens before the copy, out must
    // not overlap text.
    std::memset(out, 0, bytes);
    char16_t* write = out;
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != kCR && text[i] != kLF)
            *write++ = text[i];
    return true;
}

int32_t MeasureStringWidth(const char16_t* text, const ILayoutFontMetrics& font, uint32_t style, float scale,
                           int32_t letterSpacing, int32_t line) {
    const int32_t n = GetLineLength(text, line);
    // Null texts and missing lines end here, so the walk below can do without a terminator test.
    if (n < 1)
        return 0;
    const char16_t* start = text;
    for (int32_t skipped = 0; skipped < line;) {
        if (*start == kCR || *start == kLF) {
            start = SkipBreak(start);
            ++skipped;
        } else {
            ++start;
        }
    }
    // Three glyphs have two gaps: a spacing of 2 adds 4. Double arithmetic keeps the product from
    // overflowing.
    return Saturate(static_cast<double>(font.MeasureGlyphs(style, scale, start, static_cast<uint32_t>(n))) +
                    static_cast<double>(n - 1) * letterSpacing);
}

bool GetReferenceGlyphSize(float* width, float* height, const ILayoutFontMetrics& font, uint32_t style,
                           float horizontalScale, float verticalScale) {
    uint8_t w = 0, h = 0;
    if (!font.GetGlyphCell(style, kIdeographicSpace, &w, &h))
        return false;
    *width = w * horizontalScale;
    *height = h * verticalScale;
    return true;
}

int32_t GetLineHeight(const ILayoutFontMetrics& font, uint32_t style, float scale, int32_t extra) {
    uint8_t w = 0, h = 0;
    // Without the glyph the height is extra alone.
    if (!font.GetGlyphCell(style, kIdeographicSpace, &w, &h))
        return extra;
    return Saturate(static_cast<double>(h * scale + static_cast<float>(extra)));
}

}  // namespace plume::scl
