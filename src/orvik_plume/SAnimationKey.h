#pragma once
#include <cstdint>

namespace orvik_plume {

// What a key animates.
enum EAnimationProperty : int32_t {
    ANIMATION_X = 0,
    ANIMATION_Y = 1,
    ANIMATION_SCALE_X = 2,
    ANIMATION_SCALE_Y = 3,
    ANIMATION_ALPHA = 4,
    ANIMATION_MARKER_FRAME = 5,
};

// One linear segment of an animation: applies while startFrame <= frame < endFrame. Owned by its creator,
// which must not change it while its animation is listed.
struct SAnimationKey {
    int32_t property = 0;
    float startFrame = 0.0f;
    float endFrame = 0.0f;
    float startValue = 0.0f;
    float endValue = 0.0f;
};

}  // namespace orvik_plume
