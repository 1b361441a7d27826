/*
 * Answers glyph size and width queries for layout code, looking up the style's glyph block in the
 * font set afresh on each call. With no font set or no such block, the cell query returns false
 * and the measured width is 0.
 */
#include "engine/scl/CFontsetMetrics.h"

#include "engine/font/CFontset.h"
#include "engine/font/MeasureFontsetGlyphs.h"
#include "engine/font/S_FONTSET_GLYPH.h"

#include <algorithm>
#include <array>

namespace plume::scl {

bool CFontsetMetrics::GetGlyphCell(uint32_t style, char16_t code, uint8_t* width, uint8_t* height) const {
    const uint8_t* block = m_fontset != nullptr ? m_fontset->GetStyleBlock(style) : nullptr;
    if (block == nullptr)
        return false;
    const S_FONTSET_GLYPH glyph = ReadFontsetGlyph(block, code);
    *width = glyph.width;
    *height = glyph.height;
    return true;
}

int32_t CFontsetMetrics::MeasureGlyphs(uint32_t style, float scale, const char16_t* chars, uint32_t count) const {
    const uint8_t* block = m_fontset != nullptr ? m_fontset->GetStyleBlock(style) : nullptr;
    if (block == nullptr || chars == nullptr)
        return 0;
    // The codes go over in chunks as 16-bit values.
    std::array<uint16_t, 64> codes{};
    int64_t sum = 0;
    // Stops at count or at the first zero code. The outer test ensures that n is at least 1, so
    // the loop moves on; 150 codes go over as 64, 64 and 22.
    for (uint32_t done = 0; done < count && chars[done] != 0;) {
        uint32_t n = 0;
        while (n < codes.size() && done + n < count && chars[done + n] != 0) {
            codes[n] = chars[done + n];
            ++n;
        }
        sum += MeasureFontsetGlyphs(block, false, scale, codes.data(), n);
        done += n;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace plume::scl
