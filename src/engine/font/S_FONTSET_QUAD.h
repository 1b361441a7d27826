#pragma once
#include "engine/font/S_FONTSET_CACHE_GLYPH.h"

#include <cstdint>

namespace plume {

// One placed glyph: its screen rectangle, its cache record, depth and the four vertex colours (engine
// colours, red in the low byte) of the top-left, top-right, bottom-left and bottom-right corners.
struct S_FONTSET_QUAD {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    const S_FONTSET_CACHE_GLYPH* glyph;
    float z;
    uint32_t colours[4];
};

}  // namespace plume
