#pragma once
#include "platform/gfx/GfxStructs.h"

#include <cstdint>

namespace plume {

class CDX9GraphicsDevice;
class IDX9Direct3D;

// The presentation configuration that Reset takes: twelve 32-bit fields, kept by the device after a
// successful reset. The initialisers are the device's defaults.
struct S_DX9_PRESENT_CONFIG {
    int32_t width = 640;
    int32_t height = 480;
    int32_t backBufferCount = 2;
    int32_t backBufferFormat = 0;   // engine format index; only 1 (A8R8G8B8) and 33 (X8R8G8B8) are used
    int32_t depthFormat = 5;        // engine format index of the default depth-stencil surface
    int32_t presentInterval = 1;    // 1-4: every n-th refresh as 1 << (n - 1); 0: immediate
    int32_t reserved0 = 9;
    int32_t multisample = 0;        // multisample index of the back buffer and depth surface
    int32_t depthWidth = 640;
    int32_t depthHeight = 480;
    int32_t reserved1 = 0;
    int32_t colourSpace = 1;        // 1 sRGB back buffer, 0 linear
};
static_assert(sizeof(S_DX9_PRESENT_CONFIG) == 48);

// Told about device loss and recovery by Present.
class IDX9DeviceListener {
public:
    virtual ~IDX9DeviceListener() = default;
    virtual void OnDeviceLost(CDX9GraphicsDevice* device) = 0;
    virtual void OnDeviceReset(CDX9GraphicsDevice* device) = 0;
};

// The window settings of the creation description; the device keeps a second, current copy, which
// Reset reads and which the caller changes for a switch between window and full screen.
struct S_DX9_WINDOW_SETTINGS {
    uint32_t refreshRate = 0;          // full-screen refresh rate
    void* deviceWindow = nullptr;
    uint32_t windowed = 1;
    uint32_t swapEffect = 1;           // 1 DISCARD, 2 FLIP, 3 COPY
    uint32_t quadCount = 256;          // quads of the shared quad index buffer
    IDX9DeviceListener* listener = nullptr;
    uint32_t presentFlags = 0;
};

// How the device is made. The initialisers are the device's defaults.
struct S_DX9_DEVICE_DESC {
    int32_t adapter = 0;               // -1: the last adapter
    void* focusWindow = nullptr;
    uint32_t deviceType = 1;           // HAL
    uint32_t behaviourFlags = 0x40;    // hardware vertex processing; 0x80 (mixed) is honoured
    IDX9Direct3D* direct3D = nullptr;  // null: the device makes its own
    CDX9GraphicsDevice* existingDevice = nullptr;
    uint32_t options = 0;              // bit 0: recreate default-pool resources through the creation callbacks
    S_DX9_WINDOW_SETTINGS window;
    // Default arguments of Present.
    const platform::gfx::Rect* presentSource = nullptr;
    const platform::gfx::Rect* presentDest = nullptr;
    void* presentWindowOverride = nullptr;
};

struct S_DX9_DEVICE_CREATE {
    uint32_t reserved = 0;
    const S_DX9_DEVICE_DESC* desc = nullptr;
    class IMemoryAllocator* allocator = nullptr;  // null: the system allocator
};

struct S_DX9_PRESENT_ARGS {
    const platform::gfx::Rect* source = nullptr;
    const platform::gfx::Rect* dest = nullptr;
    void* windowOverride = nullptr;
};

// The configuration as Reset uses it: back-buffer count at least 1 (1 for the COPY swap effect), a back
// buffer of A8R8G8B8 or X8R8G8B8, depth format D24S8, the depth surface at least the back-buffer size,
// the reserved field 9, the interval within 0-4.
S_DX9_PRESENT_CONFIG NormalisePresentConfig(const S_DX9_PRESENT_CONFIG& config, uint32_t swapEffect);

// The Direct3D presentation interval of a configuration value: 1 << (value - 1), immediate for 0.
uint32_t PresentationIntervalOf(int32_t value);

}  // namespace plume
