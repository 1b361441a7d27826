#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/IDevice.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;

// The nine resource-creation callbacks. Each is called as (result slot*, argument record*, user data)
// and returns 0 or a failure code; every argument record starts with the graphics-layer device.
using FN_DX9_CREATE = platform::gfx::HResult (*)(void* result, const void* args, uintptr_t userData);

enum E_DX9_CREATE_CALLBACK : uint32_t {
    DX9_CREATE_VERTEX_BUFFER = 0,
    DX9_CREATE_INDEX_BUFFER = 1,
    DX9_CREATE_SURFACE = 2,
    DX9_CREATE_TEXTURE = 3,
    DX9_CREATE_CUBE_TEXTURE = 4,
    DX9_CREATE_VOLUME_TEXTURE = 5,
    DX9_CREATE_RENDER_TARGET_TEXTURE = 6,
    DX9_CREATE_QUAD_VERTEX_BUFFER = 7,
    DX9_CREATE_CUBE_RENDER_TARGET_TEXTURE = 8,
    DX9_CREATE_CALLBACK_COUNT = 9,
};

struct S_DX9_CB_VERTEX_BUFFER { platform::gfx::IDevice* device; uint32_t size; uint32_t flags; };
struct S_DX9_CB_INDEX_BUFFER { platform::gfx::IDevice* device; uint32_t size; uint32_t indexKind; uint32_t flags; };
struct S_DX9_CB_SURFACE {
    platform::gfx::IDevice* device; uint32_t width; uint32_t height; uint32_t format; uint32_t multisample;
    uint32_t colourSpace;
};
struct S_DX9_CB_TEXTURE {
    platform::gfx::IDevice* device; uint32_t width; uint32_t height; uint32_t levels; uint32_t format;
    uintptr_t callerValue;
};
struct S_DX9_CB_CUBE_TEXTURE { platform::gfx::IDevice* device; uint32_t edge; uint32_t levels; uint32_t format; };
struct S_DX9_CB_VOLUME_TEXTURE {
    platform::gfx::IDevice* device; uint32_t width; uint32_t height; uint32_t depth; uint32_t levels; uint32_t format;
};
struct S_DX9_CB_RENDER_TARGET_TEXTURE {
    platform::gfx::IDevice* device; uint32_t width; uint32_t height; uint32_t levels; uint32_t format;
    uint32_t multisample; uint32_t colourSpace;
};
struct S_DX9_CB_QUAD_VERTEX_BUFFER { platform::gfx::IDevice* device; uint32_t reserved; uint32_t vertexCount; uint32_t kind; };
struct S_DX9_CB_CUBE_RENDER_TARGET_TEXTURE {
    platform::gfx::IDevice* device; uint32_t edge; uint32_t levels; uint32_t format; uint32_t multisample;
    uint32_t colourSpace;
};

// Installs the plain-device or Ex-device callbacks (user data: the device, which the render-target
// checks use).
void InstallDX9CreateCallbacks(CDX9GraphicsDevice* device, bool exMode);

}  // namespace plume
