#include "engine/font/MeasureFontsetGlyphs.h"

#include "engine/font/S_FONTSET_GLYPH.h"

#include <algorithm>
#include <cstdint>

namespace plume {

int32_t MeasureFontsetGlyphs(const uint8_t* styleBlock, bool vertical, float scale, const uint16_t* codes,
                             uint32_t count) {
    if (styleBlock == nullptr || codes == nullptr)
        return 0;
    // The scale comes from layout data: products and the sum saturate instead of overflowing.
    int64_t sum = 0;
    for (uint32_t i = 0; i < count && codes[i] != 0; ++i) {
        const S_FONTSET_GLYPH glyph = ReadFontsetGlyph(styleBlock, codes[i]);
        const float advance = static_cast<float>(vertical ? glyph.verticalAdvance : glyph.advance) * scale;
        if (advance == advance)  // not NaN
            sum += static_cast<int64_t>(std::clamp(advance, -2147483648.0f, 2147483520.0f));
    }
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace plume
