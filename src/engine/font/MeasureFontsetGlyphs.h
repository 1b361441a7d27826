#pragma once
#include <cstdint>

namespace plume {

// The sum of int(advance x scale) over the codes (stopping at a 0 code or after count codes), with the
// vertical or the horizontal advance of each code's glyph in the style block (from CFontset::GetStyleBlock).
int32_t MeasureFontsetGlyphs(const uint8_t* styleBlock, bool vertical, float scale, const uint16_t* codes,
                             uint32_t count);

}  // namespace plume
