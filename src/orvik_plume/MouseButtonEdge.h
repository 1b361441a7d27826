#pragma once
#include <cstdint>

namespace orvik_plume {

// Turns a raw button state (0 up, 1 released, 2 held, 3 pressed) into this frame's edge against the previous
// frame's value, so that a click gives exactly one pressed and one released frame whatever the sampling.
void UpdateMouseButtonEdge(int32_t* state, int32_t previous);

// Screen bounds of mouse input; the edges themselves are inside.
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

inline bool IsOnScreen(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x <= kScreenWidth && y <= kScreenHeight; }

}  // namespace orvik_plume
