/*
 * Answers the engine's adapter queries and creates recording devices, so graphics code can run
 * without a GPU. Each query first checks the adapter index against the count given at
 * construction, then replies from fixed values, the set capabilities or the recording layer.
 * CreateDevice also remembers the device and adapter for later inspection.
 */
#include "engine/gfx/CDX9RecordingDirect3D.h"

#include "platform/gfx/FormatInfo.h"
#include "platform/gfx/RecordingBackend.h"

namespace plume {

namespace gfx = platform::gfx;

uint32_t CDX9RecordingDirect3D::Release() {
    // The result of this one atomic decrement is kept, because reading the counter again could let
    // two threads both see 0.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

// Capabilities given to SetCaps win; otherwise the recording backend is asked on each call.
gfx::HResult CDX9RecordingDirect3D::GetDeviceCaps(uint32_t adapter, uint32_t, gfx::Caps* caps) {
    if (caps == nullptr || adapter >= m_adapterCount)
        return gfx::D3DERR_INVALIDCALL;
    *caps = m_capsSet ? m_caps : gfx::RecordingBackend().GetCaps();
    return gfx::D3D_OK;
}

gfx::HResult CDX9RecordingDirect3D::GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayMode* mode) {
    if (mode == nullptr || adapter >= m_adapterCount)
        return gfx::D3DERR_INVALIDCALL;
    *mode = gfx::DisplayMode{m_windowWidth, m_windowHeight, 60, gfx::FMT_X8R8G8B8};
    return gfx::D3D_OK;
}

gfx::HResult CDX9RecordingDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t, gfx::Format, bool,
                                                               uint32_t multisample) {
    if (adapter >= m_adapterCount)
        return gfx::D3DERR_INVALIDCALL;
    // Only unsampled surfaces are offered, so CheckRenderTargetFormat fails here for 2 or 4
    // samples.
    return multisample == gfx::MULTISAMPLE_NONE ? gfx::D3D_OK : gfx::D3DERR_NOTAVAILABLE;
}

gfx::HResult CDX9RecordingDirect3D::CheckDeviceFormat(uint32_t adapter, uint32_t, gfx::Format, uint32_t usage,
                                                      gfx::ResourceType, gfx::Format format) {
    if (adapter >= m_adapterCount)
        return gfx::D3DERR_INVALIDCALL;
    return CheckLayerFormat(usage, format);
}

gfx::HResult CDX9RecordingDirect3D::CreateDevice(uint32_t adapter, uint32_t, void*, uint32_t,
                                                 gfx::PresentParameters* parameters, gfx::IDevice** device) {
    if (device == nullptr || parameters == nullptr || adapter >= m_adapterCount)
        return gfx::D3DERR_INVALIDCALL;
    gfx::RecordingDevice* made = gfx::RecordingDevice::Create(*parameters, m_windowWidth, m_windowHeight);
    if (made == nullptr)
        return gfx::D3DERR_INVALIDCALL;
    // Reached only on success, so a failed creation keeps the previous device and adapter.
    m_lastDevice = made;
    m_lastAdapter = adapter;
    *device = made;
    return gfx::D3D_OK;
}

}  // namespace plume
