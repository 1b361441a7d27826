/*
 * Builds an OpenGL device in two steps, the backend first and then Initialise with the
 * presentation parameters, and gives the device up if the second step fails.
 */
#include "platform/gfx/GlDevice.h"

#include "platform/gfx/GlBackend.h"
#include "platform/window/Window.h"

namespace platform::gfx {

// The full-screen callback keeps a reference to `window`, so the window must outlive the device.
GlDevice::GlDevice(std::unique_ptr<IRenderBackend> backend, window::Window& window)
    : DeviceBase(std::move(backend), [&window](bool fullScreen) { return window.SetFullScreen(fullScreen); },
                 static_cast<uint32_t>(window.ClientWidth()), static_cast<uint32_t>(window.ClientHeight())) {}

GlDevice* GlDevice::Create(window::Window& window, const PresentParameters& parameters, std::string* error) {
    std::string reason;
    std::unique_ptr<GlBackend> backend = GlBackend::Create(window.Handle(), &reason);
    if (!backend) {
        if (error) *error = reason;
        return nullptr;
    }
    auto* device = new GlDevice(std::move(backend), window);
    // Initialise takes a non-const pointer, so it gets a copy and the caller's parameters stay
    // unchanged.
    PresentParameters p = parameters;
    if (Failed(device->Initialise(&p))) {
        if (error) *error = "presentation parameters refused";
        device->Release();
        return nullptr;
    }
    return device;
}

}  // namespace platform::gfx
