#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IDevice.h"

#include <cstdint>

namespace plume {

// What the graphics device needs of the object that enumerates adapters and makes devices (the
// Direct3D object): adapter queries, format checks and device creation. The graphics layer makes
// devices directly; this small interface stands between it and the engine so that the device can be
// given one (tests, a shared object) or make its own.
class IDX9Direct3D {
public:
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    // True for an object that makes Ex devices (device memory in the default pool).
    virtual bool IsEx() const { return false; }

    virtual uint32_t GetAdapterCount() = 0;
    virtual platform::gfx::HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, platform::gfx::Caps* caps) = 0;
    virtual platform::gfx::HResult GetAdapterDisplayMode(uint32_t adapter, platform::gfx::DisplayMode* mode) = 0;
    virtual platform::gfx::HResult CheckDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType,
                                                              platform::gfx::Format format, bool windowed,
                                                              uint32_t multisample) = 0;
    virtual platform::gfx::HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType,
                                                     platform::gfx::Format adapterFormat, uint32_t usage,
                                                     platform::gfx::ResourceType type,
                                                     platform::gfx::Format format) = 0;
    virtual platform::gfx::HResult CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                                uint32_t behaviourFlags, platform::gfx::PresentParameters* parameters,
                                                platform::gfx::IDevice** device) = 0;

protected:
    virtual ~IDX9Direct3D() = default;
};

// What the graphics layer can make with the usage (render target, depth-stencil or plain texture) in the
// format: D3D_OK or D3DERR_NOTAVAILABLE. Shared by the Direct3D objects below.
platform::gfx::HResult CheckLayerFormat(uint32_t usage, platform::gfx::Format format);

// The Direct3D object the device makes when its description supplies none: the OpenGL graphics layer
// over the window that the description names as focus window (a platform::window::Window). Null when the graphics layer cannot be started.
IDX9Direct3D* CreateDefaultDirect3D();

}  // namespace plume
