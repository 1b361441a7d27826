/*
 * Plain value types that carry geometry, resource descriptions and device settings between the
 * graphics classes. Their defaults make a new object a defined starting point, such as an identity
 * matrix or a depth range of 0 to 1. GlBackend copies several of them into queued commands, which
 * works because those hold values only; LockedRect alone has a pointer, to memory it does not
 * free.
 */
#pragma once
#include "platform/gfx/GfxConstants.h"

#include <cstdint>

namespace platform::gfx {

// Follows the Direct3D convention: right and bottom are exclusive, so the width is right - left.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct LockedRect {
    // Bytes from one row to the next, which can exceed the row's own size: row y starts at bits +
    // y * pitch.
    int32_t pitch = 0;
    void* bits = nullptr;
};

struct SurfaceDesc {
    Format format = FMT_UNKNOWN;
    ResourceType type = RTYPE_SURFACE;
    uint32_t usage = 0;
    Pool pool = POOL_DEFAULT;
    MultisampleType multiSampleType = MULTISAMPLE_NONE;
    uint32_t multiSampleQuality = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct BufferDesc {
    Format format = FMT_UNKNOWN;  // index format for index buffers
    uint32_t usage = 0;
    Pool pool = POOL_DEFAULT;
    uint32_t size = 0;
    uint32_t fvf = 0;
};

// One element of a vertex declaration (8 bytes); a list ends with stream 0xFF and type UNUSED.
struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = 0;
    uint8_t method = 0;
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
};
static_assert(sizeof(VertexElement) == 8);

inline constexpr VertexElement DeclEnd() { return VertexElement{0xFF, 0, DECLTYPE_UNUSED, 0, 0, 0}; }

struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    Format backBufferFormat = FMT_A8R8G8B8;
    uint32_t backBufferCount = 1;
    MultisampleType multiSampleType = MULTISAMPLE_NONE;
    uint32_t multiSampleQuality = 0;
    SwapEffect swapEffect = SWAPEFFECT_DISCARD;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = FMT_UNKNOWN;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = PRESENT_INTERVAL_ONE;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    Format format = FMT_X8R8G8B8;
};

struct Caps {
    uint32_t primitiveMiscCaps = 0;
    uint32_t numSimultaneousRTs = 1;
    uint32_t maxVertexBlendMatrices = 0;
    // With this layout version 3.0 reads 0xFFFE0300, and versions of one shader kind compare as
    // plain numbers.
    uint32_t vertexShaderVersion = 0;  // 0xFFFE0000 | major << 8 | minor
    uint32_t pixelShaderVersion = 0;   // 0xFFFF0000 | major << 8 | minor
    uint32_t maxVertexShaderConst = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
};

// A 4 x 4 matrix, row-major, row vectors (v' = v M), as the fixed-function transforms take it.
struct Matrix {
    // Starts as the identity; with row vectors a translation stands in m[3][0] to m[3][2].
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

}  // namespace platform::gfx
