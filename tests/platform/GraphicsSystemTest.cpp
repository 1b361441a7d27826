/*
 * Asks the graphics system, created in Recording mode, which formats, sample counts and
 * capabilities it supports, then has it create a device without a window. Accepted and refused
 * requests are both checked, so an implementation that gave the same answer to everything would
 * fail.
 */
#include "platform/gfx/GraphicsSystem.h"

#include <gtest/gtest.h>

namespace platform::gfx::testing {
namespace {

TEST(GraphicsSystemTest, AnswersFormatChecksForTheUsesTheEngineAsksAbout) {
    GraphicsSystem* system = GraphicsSystem::Create(GraphicsSystem::Mode::Recording);
    // One query and its expected answer. A usage of 0 asks for plain sampling, which is how DXT5
    // passes while DXT1 is refused as a render target.
    struct Row {
        Format format;
        uint32_t usage;
        ResourceType type;
        HResult expected;
    } rows[] = {
        {FMT_A8R8G8B8, USAGE_RENDERTARGET, RTYPE_TEXTURE, D3D_OK},
        {FMT_A8R8G8B8, USAGE_RENDERTARGET | USAGE_QUERY_SRGBWRITE, RTYPE_SURFACE, D3D_OK},
        {FMT_D24S8, USAGE_DEPTHSTENCIL, RTYPE_SURFACE, D3D_OK},
        {FMT_DXT5, 0, RTYPE_TEXTURE, D3D_OK},
        {FMT_DXT1, USAGE_RENDERTARGET, RTYPE_TEXTURE, D3DERR_NOTAVAILABLE},
        {FMT_R5G6B5, 0, RTYPE_TEXTURE, D3DERR_NOTAVAILABLE},
        {FMT_A8R8G8B8, USAGE_RENDERTARGET, RTYPE_CUBETEXTURE, D3DERR_NOTAVAILABLE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(system->CheckDeviceFormat(0, DEVTYPE_HAL, FMT_X8R8G8B8, row.usage, row.type, row.format), row.expected)
            << row.format << " usage " << row.usage;
    EXPECT_EQ(system->CheckDeviceMultiSampleType(0, DEVTYPE_HAL, FMT_A8R8G8B8, true, MULTISAMPLE_NONE, nullptr), D3D_OK);
    EXPECT_EQ(system->CheckDeviceMultiSampleType(0, DEVTYPE_HAL, FMT_A8R8G8B8, true, static_cast<MultisampleType>(2), nullptr),
              D3DERR_NOTAVAILABLE);
    Caps caps;
    ASSERT_EQ(system->GetDeviceCaps(0, DEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.numSimultaneousRTs, 4u);
    EXPECT_NE(caps.primitiveMiscCaps & PMISCCAPS_SEPARATEALPHABLEND, 0u);
    // Adapter 0 answered above; index 1 must be refused.
    EXPECT_EQ(system->GetDeviceCaps(1, DEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);

    PresentParameters parameters;
    parameters.backBufferWidth = 1280;
    parameters.backBufferHeight = 720;
    // Two back buffers make index 1 valid in the GetBackBuffer call below.
    parameters.backBufferCount = 2;
    IDevice* device = nullptr;
    ASSERT_EQ(system->CreateDevice(0, DEVTYPE_HAL, nullptr, CREATE_HARDWARE_VERTEXPROCESSING | CREATE_MULTITHREADED,
                                   &parameters, &device), D3D_OK);
    ISurface* second = nullptr;
    EXPECT_EQ(device->GetBackBuffer(0, 1, &second), D3D_OK);
    // References go in reverse order of creation: the surface, the device, then the system.
    second->Release();
    device->Release();
    system->Release();
}

}  // namespace
}  // namespace platform::gfx::testing
