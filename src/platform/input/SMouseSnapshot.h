#pragma once
#include <cstdint>

// The mouse as screens read it, refreshed once per frame by the render thread.
struct SMouseSnapshot {
    int32_t x = 0;  // client pixels in a window, screen pixels in full screen; -1 when unknown
    int32_t y = 0;
    int32_t dx = 0;  // relative motion of this frame
    int32_t dy = 0;
    int32_t wheel = 0;  // wheel motion of this frame
    int32_t left = 0;   // EMouseButtonState
    int32_t middle = 0;
    int32_t right = 0;
};

// A button's state between two frames.
enum EMouseButtonState : int32_t {
    MOUSE_UP = 0,
    MOUSE_RELEASED = 1,  // up now, down in the previous frame
    MOUSE_HELD = 2,
    MOUSE_PRESSED = 3,  // down now, up in the previous frame
};

// The state of a button from its previous and current device bytes (bit 7 set while down).
inline int32_t MouseButtonState(uint8_t previous, uint8_t current) {
    const bool was = (previous & 0x80) != 0;
    const bool is = (current & 0x80) != 0;
    if (was && is)
        return MOUSE_HELD;
    if (was)
        return MOUSE_RELEASED;
    return is ? MOUSE_PRESSED : MOUSE_UP;
}
