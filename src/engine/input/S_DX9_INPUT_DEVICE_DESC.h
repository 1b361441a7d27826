#pragma once
#include <cstdint>

namespace platform::input {
class DirectInput;
}
namespace platform::window {
class Window;
}

namespace plume {

// What both input devices are created with: the window they cooperate with, the input system that lists
// and makes devices, and the cooperative-level flags.
struct S_DX9_INPUT_DEVICE_DESC {
    platform::window::Window* window = nullptr;
    platform::input::DirectInput* directInput = nullptr;
    uint32_t cooperativeFlags = 0;
};

// The rectangle the mouse's own cursor moves in.
struct S_DX9_MOUSE_AREA {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace plume
