/*
 * Declares the IDX9Direct3D implementation that passes adapter queries and device creation to an
 * OpenGL graphics system. Its lifetime is governed by an atomic reference count, and the final
 * Release deletes the object. The graphics system underneath is held by one reference for that
 * whole time.
 */
#pragma once
#include "engine/gfx/IDX9Direct3D.h"

#include <atomic>

namespace platform::gfx {
class GraphicsSystem;
}

namespace plume {

// The Direct3D object over the OpenGL graphics layer: the graphics layer's own graphics system, whose
// devices draw into the focus window (a platform::window::Window) that CreateDevice is given.
class CDX9GLDirect3D final : public IDX9Direct3D {
public:
    CDX9GLDirect3D();

    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override;

    uint32_t GetAdapterCount() override;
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

private:
    // Private, so an object can't live on the stack or be deleted through this type; Release
    // destroys it.
    ~CDX9GLDirect3D() override;

    // Starts at 1: whoever creates the object owns that first reference and must not call AddRef
    // for it.
    std::atomic<uint32_t> m_references{1};
    platform::gfx::GraphicsSystem* m_system;
};

}  // namespace plume
