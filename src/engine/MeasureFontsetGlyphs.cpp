/*
 * Adds up the scaled advances of a string, stopping at count or at a zero code. Each product is
 * truncated before it is added: two advances of 5 at scale 0.5 give 4, not 5.
 */
#include "engine/MeasureFontsetGlyphs.h"

#include "engine/S_FONTSET_GLYPH.h"

namespace plume {

int32_t MeasureFontsetGlyphs(const uint8_t* styleBlock, bool vertical, float scale, const uint16_t* codes,
                             uint32_t count) {
    if (styleBlock == nullptr || codes == nullptr)
        return 0;
    int32_t sum = 0;
    for (uint32_t i = 0; i < count && codes[i] != 0; ++i) {
        const S_FONTSET_GLYPH glyph = ReadFontsetGlyph(styleBlock, codes[i]);
        sum += static_cast<int32_t>((vertical ? glyph.verticalAdvance : glyph.advance) * scale);
    }
    return sum;
}

}  // namespace plume
