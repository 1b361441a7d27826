#pragma once
#include <cstdint>

namespace plume {

// A glyph in the cache texture: its texture rectangle and its place in the tree of its code's records.
struct S_FONTSET_CACHE_GLYPH {
    float left;
    float top;
    float right;
    float bottom;
    uint16_t firstChild;   // records with a larger key than this one
    uint16_t secondChild;  // records with a smaller key
    uint32_t key;          // code | style << 16 | palette << 24

    uint16_t Code() const { return static_cast<uint16_t>(key & 0xFFFF); }
};
static_assert(sizeof(S_FONTSET_CACHE_GLYPH) == 24);

}  // namespace plume
