/*
 * Answers the Direct3D 9 style start-up questions for a renderer that runs on OpenGL, and finally
 * creates the device itself. The capabilities, display mode and multisample answers are fixed here
 * rather than queried from the hardware. Adapter 0 is the only one accepted; another index gives
 * D3DERR_INVALIDCALL. The object is reference counted and deletes itself in Release.
 */
#include "engine/CDX9GLDirect3D.h"

#include "engine/DebugPrintf.h"
#include "platform/gfx/GlDevice.h"
#include "platform/window/Window.h"

#include <string>

namespace plume {

namespace gfx = platform::gfx;

IDX9Direct3D* CreateDefaultDirect3D() { return new CDX9GLDirect3D(); }

uint32_t CDX9GLDirect3D::Release() {
    // The count is copied first because no member may be read after the delete.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

gfx::HResult CDX9GLDirect3D::GetDeviceCaps(uint32_t adapter, uint32_t, gfx::Caps* caps) {
    if (caps == nullptr || adapter != 0)
        return gfx::D3DERR_INVALIDCALL;
    // What the OpenGL device offers on every context it accepts.
    *caps = gfx::Caps{};
    caps->primitiveMiscCaps = gfx::PMISCCAPS_INDEPENDENTWRITEMASKS | gfx::PMISCCAPS_SEPARATEALPHABLEND;
    caps->numSimultaneousRTs = gfx::kMaxRenderTargets;
    caps->maxVertexBlendMatrices = 4;
    // Shader model 3.0 in Direct3D's version encoding: 0xFFFE marks a vertex shader and 0xFFFF a
    // pixel shader, followed by major 3 and minor 0.
    caps->vertexShaderVersion = 0xFFFE0300;
    caps->pixelShaderVersion = 0xFFFF0300;
    caps->maxVertexShaderConst = gfx::kVertexShaderFloatRegisters;
    caps->maxTextureWidth = 8192;
    caps->maxTextureHeight = 8192;
    return gfx::D3D_OK;
}

gfx::HResult CDX9GLDirect3D::GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayMode* mode) {
    if (mode == nullptr || adapter != 0)
        return gfx::D3DERR_INVALIDCALL;
    *mode = gfx::DisplayMode{1280, 720, 60, gfx::FMT_X8R8G8B8};
    return gfx::D3D_OK;
}

gfx::HResult CDX9GLDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t, gfx::Format, bool,
                                                        uint32_t multisample) {
    if (adapter != 0)
        return gfx::D3DERR_INVALIDCALL;
    // Asking for samples is a valid question with a negative answer, hence D3DERR_NOTAVAILABLE
    // rather than D3DERR_INVALIDCALL.
    return multisample == gfx::MULTISAMPLE_NONE ? gfx::D3D_OK : gfx::D3DERR_NOTAVAILABLE;
}

gfx::HResult CDX9GLDirect3D::CheckDeviceFormat(uint32_t adapter, uint32_t, gfx::Format, uint32_t usage,
                                               gfx::ResourceType, gfx::Format format) {
    if (adapter != 0)
        return gfx::D3DERR_INVALIDCALL;
    // The usage and the last format alone decide; the first format and the resource type are
    // ignored.
    return CheckLayerFormat(usage, format);
}

gfx::HResult CDX9GLDirect3D::CreateDevice(uint32_t adapter, uint32_t, void* focusWindow, uint32_t,
                                          gfx::PresentParameters* parameters, gfx::IDevice** device) {
    if (device == nullptr || parameters == nullptr || focusWindow == nullptr || adapter != 0)
        return gfx::D3DERR_INVALIDCALL;
    std::string error;
    // focusWindow must be a platform::window::Window pointer, since the void* is cast straight
    // back to it. *device is written only on success.
    gfx::GlDevice* made = gfx::GlDevice::Create(*static_cast<platform::window::Window*>(focusWindow), *parameters, &error);
    if (made == nullptr) {
        DebugPrintf("graphics device: %s\n", error.c_str());
        return gfx::D3DERR_NOTAVAILABLE;
    }
    *device = made;
    return gfx::D3D_OK;
}

}  // namespace plume
