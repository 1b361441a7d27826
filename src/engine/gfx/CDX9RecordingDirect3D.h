#pragma once
#include "engine/gfx/IDX9Direct3D.h"
#include "platform/gfx/RecordingDevice.h"

#include <atomic>

namespace plume {

// A Direct3D object whose devices are the graphics layer's recording devices: they keep every rule of
// the real device and log each call, but draw nothing. For tests and benchmarks of the engine's
// graphics code without a GPU.
class CDX9RecordingDirect3D final : public IDX9Direct3D {
public:
    explicit CDX9RecordingDirect3D(uint32_t adapterCount = 1, uint32_t windowWidth = 1280, uint32_t windowHeight = 720)
        : m_adapterCount(adapterCount), m_windowWidth(windowWidth), m_windowHeight(windowHeight) {}

    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override;

    uint32_t GetAdapterCount() override { return m_adapterCount; }
    platform::gfx::HResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, platform::gfx::Caps* caps) override;
    platform::gfx::HResult GetAdapterDisplayMode(uint32_t adapter, platform::gfx::DisplayMode* mode) override;
    platform::gfx::HResult CheckDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, platform::gfx::Format format,
                                                      bool windowed, uint32_t multisample) override;
    platform::gfx::HResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, platform::gfx::Format adapterFormat,
                                             uint32_t usage, platform::gfx::ResourceType type,
                                             platform::gfx::Format format) override;
    platform::gfx::HResult CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow, uint32_t behaviourFlags,
                                        platform::gfx::PresentParameters* parameters,
                                        platform::gfx::IDevice** device) override;

    // The last device made (not referenced), and the adapter it was made for.
    platform::gfx::RecordingDevice* LastDevice() const { return m_lastDevice; }
    uint32_t LastAdapter() const { return m_lastAdapter; }
    // Capabilities reported from now on (a test can take separate alpha blending away).
    void SetCaps(const platform::gfx::Caps& caps) { m_caps = caps; m_capsSet = true; }

private:
    ~CDX9RecordingDirect3D() override = default;

    std::atomic<uint32_t> m_references{1};
    const uint32_t m_adapterCount;
    const uint32_t m_windowWidth;
    const uint32_t m_windowHeight;
    platform::gfx::RecordingDevice* m_lastDevice = nullptr;
    uint32_t m_lastAdapter = 0;
    platform::gfx::Caps m_caps;
    bool m_capsSet = false;
};

}  // namespace plume
