#pragma once

namespace orvik_plume {

// The edge panes of a window's frame, which the screen manager adds to every layout with a "WndBase": left,
// top, right, bottom.
inline constexpr const char* kWindowFrameEdges[4] = {"WndEdgeL", "WndEdgeT", "WndEdgeR", "WndEdgeB"};

}  // namespace orvik_plume
