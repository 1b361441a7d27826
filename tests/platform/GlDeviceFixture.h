/*
 * Gives a test a hidden 64 x 64 window with a live device on it, plus the buffers and helpers to
 * draw screen-space quads and read the result back. SetUp creates the video subsystem, the window,
 * the device and then the quad resources, and TearDown lets them go with the device's resources
 * first and the subsystem last. A test draws with DrawQuad between BeginScene and EndScene, then
 * calls ReadPixels and looks up single values with Pixel. Tests share the raw pointers and may
 * replace them, provided they leave a live object or null behind.
 */
#pragma once
#include "platform/gfx/GlDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace platform::gfx::testing {

// A hidden window with an OpenGL device, and helpers to draw pre-transformed quads and read pixels.
class GlDeviceFixture : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 64;

    // Must match the declaration built in SetUp byte for byte: position at 0, colour at 16,
    // texture coordinates at 20, 28 bytes in all.
    struct Vertex {
        float x, y, z, rhw;
        uint32_t colour;  // 0xAARRGGBB
        float u, v;
    };

    void SetUp() override {
        video = window::VideoSubsystem::Start();
        ASSERT_TRUE(video) << window::VideoSubsystem::Error();
        window::Window::Options options;
        options.title = "test";
        options.clientWidth = kWidth;
        options.clientHeight = kHeight;
        options.visible = false;
        win = window::Window::Create(options);
        ASSERT_TRUE(win) << window::VideoSubsystem::Error();
        PresentParameters parameters;
        parameters.backBufferWidth = kWidth;
        parameters.backBufferHeight = kHeight;
        parameters.backBufferFormat = FMT_A8R8G8B8;
        parameters.backBufferCount = 1;
        std::string error;
        device = GlDevice::Create(*win, parameters, &error);
        ASSERT_NE(device, nullptr) << error;

        const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
                                          {0, 16, DECLTYPE_D3DCOLOR, 0, DECLUSAGE_COLOR, 0},
                                          {0, 20, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0},
                                          DeclEnd()};
        ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
        // Room for 64 quads of four vertices, 7168 bytes. It lives in the default pool, so a test
        // has to release it before it can reset the device.
        ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex) * 64, USAGE_DYNAMIC | USAGE_WRITEONLY, 0, POOL_DEFAULT,
                                             &vertices), D3D_OK);
        ASSERT_EQ(device->CreateIndexBuffer(6 * 2 * 64, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, &indices), D3D_OK);
        uint16_t* index = nullptr;
        ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0), D3D_OK);
        for (uint16_t q = 0; q < 64; ++q) {
            // Quad q owns vertices 4q to 4q + 3, ordered top-left, top-right, bottom-left,
            // bottom-right. Quad 1 gets the indices 4, 6, 7 and 4, 7, 5.
            const uint16_t b = static_cast<uint16_t>(q * 4);
            const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3), b,
                                      static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 1)};
            std::memcpy(index + q * 6, quad, sizeof(quad));
        }
        ASSERT_EQ(indices->Unlock(), D3D_OK);
    }

    // Runs even when an ASSERT ended SetUp early, so each pointer may still be null here.
    void TearDown() override {
        if (declaration) declaration->Release();
        if (vertices) vertices->Release();
        if (indices) indices->Release();
        if (device) {
            // Release returns the count that remains, so a test that keeps an extra reference to
            // the device fails here.
            EXPECT_EQ(device->Release(), 0u);
        }
        win.reset();
        video.reset();
    }

    // Binds the quad streams (after Reset, or when a test changed them) and turns culling off, as the
    // engine's 2-D drawing does (its quads wind counter-clockwise).
    void BindQuadStreams() {
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        device->SetIndices(indices);
    }

    // Draws a quad over pixels [left, right) x [top, bottom) the way the engine's 2-D batch does: the
    // corners are moved by -0.5 so that texel centres meet pixel centres.
    void DrawQuad(float left, float top, float right, float bottom, uint32_t colour, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1, float z = 0.0f, IVertexDeclaration* layout = nullptr) {
        // Replaces the cull mode, declaration, stream and indices set before the call, which is
        // why a custom declaration has to come in through layout.
        BindQuadStreams();
        if (layout) device->SetVertexDeclaration(layout);
        Vertex* v = nullptr;
        // Every call overwrites quad 0 from the start of the buffer. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(vertices->Lock(0, 4 * sizeof(Vertex), reinterpret_cast<void**>(&v), LOCK_DISCARD), D3D_OK);
        v[0] = {left - 0.5f, top - 0.5f, z, 1, colour, u0, v0};
        v[1] = {right - 0.5f, top - 0.5f, z, 1, colour, u1, v0};
        v[2] = {left - 0.5f, bottom - 0.5f, z, 1, colour, u0, v1};
        v[3] = {right - 0.5f, bottom - 0.5f, z, 1, colour, u1, v1};
        ASSERT_EQ(vertices->Unlock(), D3D_OK);
        ASSERT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    }

    // The back buffer (or another render target) as 0xAARRGGBB words, row 0 first.
    std::vector<uint32_t> ReadPixels(ISurface* target = nullptr) {
        ISurface* source = target;
        // GetBackBuffer hands over a reference that is released at the end; a target passed in
        // stays the caller's.
        if (!source) device->GetBackBuffer(0, 0, &source);
        SurfaceDesc desc;
        source->GetDesc(&desc);
        ISurface* copy = nullptr;
        // EXPECT is used because the ASSERT macros need a function that returns void.
        EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.width, desc.height, FMT_A8R8G8B8, POOL_SYSTEMMEM, &copy), D3D_OK);
        EXPECT_EQ(device->GetRenderTargetData(source, copy), D3D_OK);
        std::vector<uint32_t> pixels(size_t{desc.width} * desc.height);
        LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, LOCK_READONLY), D3D_OK);
        // Rows are copied one at a time because the pitch may be larger than width * 4.
        for (uint32_t y = 0; y < desc.height; ++y)
            std::memcpy(&pixels[size_t{y} * desc.width], static_cast<uint8_t*>(locked.bits) + size_t{y} * locked.pitch,
                        desc.width * 4);
        copy->UnlockRect();
        copy->Release();
        if (!target) {
            source->Release();
        }
        return pixels;
    }

    // Width must be that of the surface that was read: with 64, pixel (8, 4) is element 264.
    uint32_t Pixel(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y, uint32_t width = kWidth) {
        return pixels[size_t{y} * width + x];
    }

    // Declared before win so that the window is also destroyed first when the members are torn
    // down implicitly.
    std::unique_ptr<window::VideoSubsystem> video;
    std::unique_ptr<window::Window> win;
    GlDevice* device = nullptr;
    IVertexDeclaration* declaration = nullptr;
    IVertexBuffer* vertices = nullptr;
    IIndexBuffer* indices = nullptr;
};

}  // namespace platform::gfx::testing
