#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IDevice.h"
#include "platform/gfx/IResource.h"

namespace platform::window {
class Window;
}

namespace platform::gfx {

// The graphics system that devices are made from (the Direct3D object): one adapter, its display
// mode, capabilities and format checks, and device creation on a window.
class IGraphicsSystem : public IResource {
public:
    virtual uint32_t GetAdapterCount() = 0;
    virtual HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, DevType type, Caps* caps) = 0;
    // D3D_OK when a resource of the format can be made for the usage; D3DERR_NOTAVAILABLE otherwise.
    virtual HResult CheckDeviceFormat(uint32_t adapter, DevType type, Format adapterFormat, uint32_t usage,
                                      ResourceType resourceType, Format format) = 0;
    // Only MULTISAMPLE_NONE is available.
    virtual HResult CheckDeviceMultiSampleType(uint32_t adapter, DevType type, Format format, bool windowed,
                                               MultisampleType multisample, uint32_t* qualityLevels) = 0;
    virtual HResult CreateDevice(uint32_t adapter, DevType type, window::Window* focusWindow, uint32_t behaviour,
                                 PresentParameters* parameters, IDevice** device) = 0;
};

}  // namespace platform::gfx
