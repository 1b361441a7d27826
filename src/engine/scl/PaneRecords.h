#pragma once
#include "engine/scl/SclContainers.h"

#include <cstdint>

namespace plume::scl {

// Kinds of pane.
enum E_PANE_KIND : uint8_t {
    PANE_KIND_NULL = 0,
    PANE_KIND_PICTURE = 1,
    PANE_KIND_TEXT_BOX = 2,
    PANE_KIND_WINDOW = 3,
    PANE_KIND_UNSET = 4,
};

// Bits of a pane's flag word.
enum E_PANE_FLAG : uint32_t {
    PANE_FLAG_INHERIT_ALPHA = 0,   // children multiply their alpha by this pane's
    PANE_FLAG_OPAQUE = 1,          // drawn without blending and alpha test
    PANE_FLAG_LOCAL_VALID = 2,
    PANE_FLAG_WORLD_VALID = 3,
    PANE_FLAG_MOVED = 4,           // translation changed since the last world update
    PANE_FLAG_ADDED = 5,           // added to the display list this frame
    PANE_FLAG_HIDDEN = 6,
    PANE_FLAG_COPY = 7,            // the display list copies the drawing data as well
    PANE_FLAG_CONSTRUCTED = 8,
    PANE_FLAG_FULL_PATH = 9,       // a translation change always takes the full world update
    PANE_FLAG_ROTATED = 10,        // the pane or an ancestor is rotated
    PANE_FLAG_TEXT_CHANGED = 11,
};

// Drawing state of a pane or part: packed blend state, alpha test and the own alpha.
struct S_PANE_MATERIAL {
    uint32_t blendState = 0x00554400;
    uint8_t alphaFunction = 7;
    uint8_t alphaReference = 0;
    uint8_t alpha = 255;
};

// Two colour words handed to the layout shader.
struct S_COLOR_PAIR {
    uint32_t a = 0x00000000;
    uint32_t b = 0x01010101;
};

// Two floats handed to the layout shader.
struct S_SHADER_PARAMS {
    float value[2] = {1.0f, 1.0f};
};

// One texture layer: the pattern list of texture slot indices, the slot in use and two mode bytes.
struct S_TEXTURE_LAYER {
    S_SCL_ARRAY_EX<uint16_t> patterns;
    uint16_t currentSlot = 0xFFFF;
    uint8_t mode0 = 4;
    uint8_t mode1 = 0;
};

// Texture transforms of three layers: translation (u, v, 0, 1), rotation (x, y, z degrees, 0; only z is used)
// and scale (u, v).
struct S_TEXTURE_TRANSFORM {
    float translation[3][4];
    float rotation[3][4];
    float scale[3][2];

    void Reset() {
        for (int c = 0; c < 3; ++c) {
            translation[c][0] = translation[c][1] = translation[c][2] = 0.0f;
            translation[c][3] = 1.0f;
            rotation[c][0] = rotation[c][1] = rotation[c][2] = rotation[c][3] = 0.0f;
            scale[c][0] = scale[c][1] = 1.0f;
        }
    }
};
static_assert(sizeof(S_TEXTURE_TRANSFORM) == 120);

// Texture coordinates of one corner. Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
struct S_UV {
    float u, v;
};

// Texture coordinates of three layers with their defaults.
struct S_LAYER_UVS {
    S_UV corner[3][4];

    void Reset() {
        for (auto& layer : corner) {
            layer[0] = {0.0f, 0.0f};
            layer[1] = {1.0f, 0.0f};
            layer[2] = {0.0f, 1.0f};
            layer[3] = {1.0f, 1.0f};
        }
    }
};

// Frame sizes of a window pane.
struct S_FRAME_SIZE {
    float top = 16.0f;
    float bottom = 16.0f;
    float left = 16.0f;
    float right = 16.0f;
};

}  // namespace plume::scl
