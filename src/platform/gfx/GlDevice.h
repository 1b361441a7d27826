#pragma once
#include "platform/gfx/DeviceBase.h"

#include <string>

namespace platform::window {
class Window;
}

namespace platform::gfx {

// The device that draws with OpenGL into a window (see IDevice for its conventions). Full screen is
// switched through the window when a reset asks for it. Create and reset on the main thread.
class GlDevice final : public DeviceBase {
public:
    // Null (and the reason in *error) when the window gives no usable OpenGL context or the
    // parameters are refused.
    static GlDevice* Create(window::Window& window, const PresentParameters& parameters, std::string* error);

private:
    GlDevice(std::unique_ptr<IRenderBackend> backend, window::Window& window);
    ~GlDevice() override = default;
};

}  // namespace platform::gfx
