#pragma once
#include "engine/shader/S_CAMERA.h"

#include <cstdint>

namespace plume {

// Fog settings of a view: colour, type (0 none, 1 linear, 2 exponential, 3 squared exponential), start and
// end, further values, and the height fog.
struct S_SHADER_FOG {
    float colour[4];
    uint32_t type;
    float start;
    float end;
    float further[9];
    float heightLevel;
    float heightDensity;
    float heightColour[4];
};

enum E_SHADER_LIGHT_KIND : uint32_t {
    SHADER_LIGHT_DIRECTIONAL = 0,  // 2 float4 per light
    SHADER_LIGHT_POINT = 1,        // 4
    SHADER_LIGHT_SPOT = 2,         // 6
    SHADER_LIGHT_HEMISPHERE = 3,   // 3
    SHADER_LIGHT_KIND_COUNT = 4,
};

// What the shader state manager draws with: the lights of four kinds, the ambient colour, the fog and the
// camera. The layout system's context has no lights, ambient (1, 1, 1, 1), fog type 0 and its renderer's
// camera.
struct S_SHADER_VIEW_CONTEXT {
    uint32_t lightCounts[SHADER_LIGHT_KIND_COUNT];
    const float* lights[SHADER_LIGHT_KIND_COUNT];  // records of 2, 4, 6 and 3 float4
    float ambient[4];
    S_SHADER_FOG fog;
    S_CAMERA* camera;
};

}  // namespace plume
