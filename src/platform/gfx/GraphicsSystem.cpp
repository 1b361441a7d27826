/*
 * Answers queries for a single adapter, number 0, and creates the device that the mode calls for.
 * Capabilities, formats and multisampling are answered alike in both modes; only the display mode
 * and device creation depend on it.
 */
#include "platform/gfx/GraphicsSystem.h"

#include "platform/gfx/DeviceCaps.h"
#include "platform/gfx/GlDevice.h"
#include "platform/gfx/RecordingDevice.h"

#include <SDL2/SDL.h>

namespace platform::gfx {

GraphicsSystem* GraphicsSystem::Create(Mode mode) { return new GraphicsSystem(mode); }

HResult GraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    *mode = DisplayMode{1280, 720, 60, FMT_X8R8G8B8};
    SDL_DisplayMode display;
    // The defaults stand in recording mode or when SDL fails. A desktop of 1920x1080 with refresh
    // rate 0, SDL's value for unspecified, is reported as 1920x1080 at 60. The format stays
    // X8R8G8B8 whatever the desktop uses.
    if (m_mode == Mode::OpenGl && SDL_GetDesktopDisplayMode(0, &display) == 0) {
        mode->width = static_cast<uint32_t>(display.w);
        mode->height = static_cast<uint32_t>(display.h);
        if (display.refresh_rate > 0) mode->refreshRate = static_cast<uint32_t>(display.refresh_rate);
    }
    return D3D_OK;
}

HResult GraphicsSystem::GetDeviceCaps(uint32_t adapter, DevType type, Caps* caps) {
    if (adapter != 0 || type != DEVTYPE_HAL || !caps) return D3DERR_INVALIDCALL;
    *caps = StandardCaps();
    return D3D_OK;
}

// The adapter format plays no part in the answer.
HResult GraphicsSystem::CheckDeviceFormat(uint32_t adapter, DevType type, Format, uint32_t usage,
                                          ResourceType resourceType, Format format) {
    if (adapter != 0 || type != DEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // Every OpenGL driver this layer runs on (Mesa included) decodes DXT textures.
    return IsFormatSupported(format, usage, resourceType, true) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult GraphicsSystem::CheckDeviceMultiSampleType(uint32_t adapter, DevType type, Format, bool,
                                                   MultisampleType multisample, uint32_t* qualityLevels) {
    if (adapter != 0 || type != DEVTYPE_HAL) return D3DERR_INVALIDCALL;
    // Written before the type is judged, so a caller gets 1 even when the result is
    // D3DERR_NOTAVAILABLE.
    if (qualityLevels) *qualityLevels = 1;
    return multisample == MULTISAMPLE_NONE ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HResult GraphicsSystem::CreateDevice(uint32_t adapter, DevType type, window::Window* focusWindow, uint32_t,
                                     PresentParameters* parameters, IDevice** device) {
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // The output is already null here, so a failure from this point on never leaves an old pointer
    // with the caller.
    if (adapter != 0 || type != DEVTYPE_HAL || !parameters) return D3DERR_INVALIDCALL;
    if (m_mode == Mode::Recording) {
        RecordingDevice* recording = RecordingDevice::Create(*parameters);
        if (!recording) return D3DERR_INVALIDCALL;
        *device = recording;
        return D3D_OK;
    }
    // Tested only after the recording branch, which has to work without a window.
    if (!focusWindow) return D3DERR_INVALIDCALL;
    GlDevice* gl = GlDevice::Create(*focusWindow, *parameters, nullptr);
    if (!gl) return D3DERR_NOTAVAILABLE;
    *device = gl;
    return D3D_OK;
}

}  // namespace platform::gfx
