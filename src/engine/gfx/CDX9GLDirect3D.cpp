/*
 * Forwards the engine's Direct3D interface to a graphics system created in OpenGL mode. The
 * constructor creates that system and the destructor releases it, so its reference is held exactly
 * as long as the counted wrapper lives. The queries and CreateDevice convert the engine's plain
 * numbers and window pointer to the layer's types and hand its results back unchanged.
 */
#include "engine/gfx/CDX9GLDirect3D.h"

#include "platform/gfx/GraphicsSystem.h"
#include "platform/window/Window.h"

namespace plume {

namespace gfx = platform::gfx;

namespace {
// The engine names the device type by its number; the layer has only the hardware one.
gfx::DevType DeviceTypeOf(uint32_t deviceType) { return static_cast<gfx::DevType>(deviceType); }
}  // namespace

IDX9Direct3D* CreateDefaultDirect3D() { return new CDX9GLDirect3D(); }

CDX9GLDirect3D::CDX9GLDirect3D() : m_system(gfx::GraphicsSystem::Create(gfx::GraphicsSystem::Mode::OpenGl)) {}

CDX9GLDirect3D::~CDX9GLDirect3D() { m_system->Release(); }

uint32_t CDX9GLDirect3D::Release() {
    // The result is kept in a local because m_references can't be read after the delete; the
    // atomic decrement lets one caller alone see zero.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

uint32_t CDX9GLDirect3D::GetAdapterCount() { return m_system->GetAdapterCount(); }

gfx::HResult CDX9GLDirect3D::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, gfx::Caps* caps) {
    return m_system->GetDeviceCaps(adapter, DeviceTypeOf(deviceType), caps);
}

gfx::HResult CDX9GLDirect3D::GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayMode* mode) {
    return m_system->GetAdapterDisplayMode(adapter, mode);
}

gfx::HResult CDX9GLDirect3D::CheckDeviceMultiSampleType(uint32_t adapter, uint32_t deviceType, gfx::Format format,
                                                        bool windowed, uint32_t multisample) {
    // As in Direct3D 9, the last argument would receive the number of quality levels; null asks
    // for none.
    return m_system->CheckDeviceMultiSampleType(adapter, DeviceTypeOf(deviceType), format, windowed,
                                                static_cast<gfx::MultisampleType>(multisample), nullptr);
}

gfx::HResult CDX9GLDirect3D::CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, gfx::Format adapterFormat,
                                               uint32_t usage, gfx::ResourceType type, gfx::Format format) {
    return m_system->CheckDeviceFormat(adapter, DeviceTypeOf(deviceType), adapterFormat, usage, type, format);
}

gfx::HResult CDX9GLDirect3D::CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                          uint32_t behaviourFlags, gfx::PresentParameters* parameters,
                                          gfx::IDevice** device) {
    // focusWindow must really point to a platform::window::Window, since a static_cast from void*
    // checks nothing.
    return m_system->CreateDevice(adapter, DeviceTypeOf(deviceType), static_cast<platform::window::Window*>(focusWindow),
                                  behaviourFlags, parameters, device);
}

}  // namespace plume
