/*
 * Rewrites a sampled button state in place, using the frame before. Held after up becomes pressed,
 * and held after that pressed stays held; pairs that match no case are left as they are.
 */
#include "orvik_plume/MouseButtonEdge.h"

#include "platform/input/SMouseSnapshot.h"

namespace orvik_plume {

void UpdateMouseButtonEdge(int32_t* state, int32_t previous) {
    const int32_t now = *state;
    if (now == MOUSE_PRESSED && previous == MOUSE_PRESSED)
        *state = MOUSE_HELD;
    else if (now == MOUSE_RELEASED && previous == MOUSE_RELEASED)
        *state = MOUSE_UP;
    else if (now == MOUSE_HELD && (previous == MOUSE_UP || previous == MOUSE_RELEASED))
        *state = MOUSE_PRESSED;
    else if (now == MOUSE_UP && (previous == MOUSE_HELD || previous == MOUSE_PRESSED))
        *state = MOUSE_RELEASED;
}

}  // namespace orvik_plume
