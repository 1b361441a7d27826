#pragma once
#include "platform/gfx/IGraphicsSystem.h"
#include "platform/gfx/RefCounted.h"

namespace platform::gfx {

// The graphics system of this layer. In drawing mode it makes OpenGL devices on the window it is
// given; in recording mode (for unit tests) it makes RecordingDevices and needs no window.
class GraphicsSystem final : public RefCounted<IGraphicsSystem> {
public:
    enum class Mode { OpenGl, Recording };

    // The video subsystem must be running for OpenGL devices (window::VideoSubsystem).
    static GraphicsSystem* Create(Mode mode);

    uint32_t GetAdapterCount() override { return 1; }
    HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) override;
    HResult GetDeviceCaps(uint32_t adapter, DevType type, Caps* caps) override;
    HResult CheckDeviceFormat(uint32_t adapter, DevType type, Format adapterFormat, uint32_t usage,
                              ResourceType resourceType, Format format) override;
    HResult CheckDeviceMultiSampleType(uint32_t adapter, DevType type, Format format, bool windowed,
                                       MultisampleType multisample, uint32_t* qualityLevels) override;
    HResult CreateDevice(uint32_t adapter, DevType type, window::Window* focusWindow, uint32_t behaviour,
                         PresentParameters* parameters, IDevice** device) override;

private:
    explicit GraphicsSystem(Mode mode) : m_mode(mode) {}
    ~GraphicsSystem() override = default;

    const Mode m_mode;
};

}  // namespace platform::gfx
