/*
 * Draws frames through the device's fixed stages and compares the pixels read back with exact
 * values, and also exercises device loss, reset, screenshots and use from several threads. Each
 * test gets a fresh fixture, so render state set in one does not reach the next. The usual path is
 * to create resources, draw between BeginScene and EndScene, read back and release. Tests that
 * reset the device first release the fixture's default-pool vertex buffer and null its pointer,
 * which keeps TearDown from releasing it again.
 */
#include "GlDeviceFixture.h"

#include "platform/gfx/SaveSurface.h"

#include <cstdio>
#include <cstring>
#include <atomic>
#include <thread>
#include <vector>

namespace platform::gfx::testing {
namespace {

using GlDeviceTest = GlDeviceFixture;

TEST_F(GlDeviceTest, ClearFillsTheBackBufferWithTheColour) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, CLEAR_TARGET, 0xFF3366CC, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF3366CCu);
    // Two opposite corners are checked so that a clear covering only part of the buffer is
    // noticed.
    EXPECT_EQ(Pixel(pixels, kWidth - 1, kHeight - 1), 0xFF3366CCu);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(GlDeviceTest, ClearStaysInsideTheViewport) {
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    // The black background has to be laid down before the viewport is narrowed, because Clear is
    // limited to the viewport.
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // Starts at (8, 4) and is 16 wide and 8 high, so the last pixel inside is (23, 11). The checks
    // take both of these corners and one pixel beyond each of the four sides.
    const Viewport viewport{8, 4, 16, 8, 0.0f, 1.0f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 8, 4), 0xFFFFFFFFu);    // top-left corner of the viewport: row 4 from the top
    EXPECT_EQ(Pixel(pixels, 23, 11), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(pixels, 7, 4), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 8, 3), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 24, 11), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 8, 12), 0xFF000000u);
}

TEST_F(GlDeviceTest, TexturedQuadLandsTexelForTexel) {
    // A 16 x 16 texture whose every texel differs, drawn at integer pixels with the -0.5 corners.
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            // Red grows with x, green with y, and blue mixes the two, so a flipped, shifted or
            // transposed image cannot match. Texel (3, 5) is 0xFF305030: 3 * 16 = 0x30, 5 * 16 =
            // 0x50 and (3 ^ 5) * 8 = 0x30. The largest value, 15 * 16 = 240, still fits its byte.
            const uint32_t texel = 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | ((x ^ y) * 8);
            std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
        }
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);

    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, SAMP_MAGFILTER, TEXF_LINEAR);  // exact centres make linear filtering exact too
    device->SetSamplerState(0, SAMP_MINFILTER, TEXF_LINEAR);
    // Sixteen texels over sixteen pixels. The left corner lands at 9.5, so pixel 10 samples u =
    // 0.5 / 16, the centre of texel 0, and the white vertex colour leaves the texel unchanged.
    DrawQuad(10, 20, 26, 36, 0xFFFFFFFF);
    device->EndScene();
    const auto pixels = ReadPixels();
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            const uint32_t texel = 0xFF000000u | (x * 16) << 16 | (y * 16) << 8 | ((x ^ y) * 8);
            ASSERT_EQ(Pixel(pixels, 10 + x, 20 + y), texel) << "texel " << x << "," << y;
        }
    // One pixel beyond each side must stay black, which shows that the right and bottom edges, 26
    // and 36, are exclusive.
    EXPECT_EQ(Pixel(pixels, 9, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 26, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 10, 19), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 10, 36), 0xFF000000u);
    texture->Release();
}

TEST_F(GlDeviceTest, CullingRemovesCounterClockwiseTrianglesByDefault) {
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    BindQuadStreams();
    // Has to follow BindQuadStreams, which turns culling off.
    device->SetRenderState(RS_CULLMODE, CULL_CCW);  // the device's default
    Vertex* v = nullptr;
    ASSERT_EQ(vertices->Lock(0, 8 * sizeof(Vertex), reinterpret_cast<void**>(&v), LOCK_DISCARD), D3D_OK);
    // Quad 0 at the left winds counter-clockwise on screen (corner order 0, 2, 3); quad 1 at the right is
    // the mirror image, clockwise.
    v[0] = {0, 0, 0, 1, 0xFFFF0000, 0, 0};
    v[1] = {16, 0, 0, 1, 0xFFFF0000, 0, 0};
    v[2] = {0, 16, 0, 1, 0xFFFF0000, 0, 0};
    v[3] = {16, 16, 0, 1, 0xFFFF0000, 0, 0};
    v[4] = {48, 0, 0, 1, 0xFF00FF00, 0, 0};
    v[5] = {32, 0, 0, 1, 0xFF00FF00, 0, 0};
    v[6] = {48, 16, 0, 1, 0xFF00FF00, 0, 0};
    v[7] = {32, 16, 0, 1, 0xFF00FF00, 0, 0};
    ASSERT_EQ(vertices->Unlock(), D3D_OK);
    // Four triangles use the first 12 indices, so quads 0 and 1 with vertices 0 to 7 are drawn in
    // one call under the same cull mode.
    ASSERT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 8, 0, 4), D3D_OK);
    device->EndScene();
    const auto pixels = ReadPixels();
    // The left quad was culled and shows the clear colour; the right one is drawn in its own
    // green.
    EXPECT_EQ(Pixel(pixels, 8, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 40, 8), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, LostDeviceRecoversAfterResetWithManagedTexturesIntact) {
    ITexture* managed = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &managed), D3D_OK);
    LockedRect locked;
    managed->LockRect(0, &locked, nullptr, 0);
    const uint32_t texel = 0xFF12AB34;
    std::memcpy(locked.bits, &texel, 4);
    managed->UnlockRect(0);
    ITexture* target = nullptr;
    // Nothing is drawn into this texture; it is here as a default-pool object that blocks the
    // reset.
    ASSERT_EQ(device->CreateTexture(8, 8, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT, &target), D3D_OK);

    device->SimulateDeviceLoss();
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    // A reset waits until every default-pool object is gone.
    PresentParameters parameters;
    parameters.backBufferWidth = kWidth;
    parameters.backBufferHeight = kHeight;
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    // A refused reset must leave the device waiting for one, so that the caller can release what
    // is left and try again.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    target->Release();
    vertices->Release();  // the fixture's dynamic buffer is a default-pool object as well
    // Null keeps TearDown from releasing the buffer a second time if an ASSERT ends the test
    // before it is created again.
    vertices = nullptr;
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // DrawQuad writes its corners into this buffer, so it has to exist again before the next draw.
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex) * 64, USAGE_DYNAMIC, 0, POOL_DEFAULT, &vertices), D3D_OK);

    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    // The texture is not filled again after the reset, so the right colour can only come from
    // content kept across it. Being 1 x 1, it gives the whole quad that one colour.
    device->SetTexture(0, managed);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    device->EndScene();
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3D_OK);
    // Reading after Present relies on the back buffer keeping its content through that call.
    EXPECT_EQ(Pixel(ReadPixels(), 1, 1), texel);
    managed->Release();
}

TEST_F(GlDeviceTest, ResetRefusesABackBufferStillHeld) {
    ISurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);
    // With the vertex buffer gone, the back buffer held above is the remaining reason for the
    // refusal.
    vertices->Release();
    vertices = nullptr;
    // The sizes are left at their defaults, and Reset writes the size it chose back into this
    // structure.
    PresentParameters parameters;
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    back->Release();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(parameters.backBufferWidth, kWidth);  // 0 takes the window's size
}

TEST_F(GlDeviceTest, ScreenshotOfTheBackBufferIsAJpegFile) {
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF2040C0, 1.0f, 0);
    device->EndScene();
    ISurface* back = nullptr;
    device->GetBackBuffer(0, 0, &back);
    const std::string path = ::testing::TempDir() + "/shot.jpg";
    ASSERT_EQ(SaveSurfaceToFile(path, IFF_JPG, device, back), D3D_OK);
    // The refused call names the same path, so the bytes checked below also show that it did not
    // truncate the JPEG already written.
    EXPECT_EQ(SaveSurfaceToFile(path, IFF_PNG, device, back), D3DERR_INVALIDCALL);
    back->Release();
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char magic[3] = {};
    EXPECT_EQ(std::fread(magic, 1, 3, file), 3u);
    std::fclose(file);
    // A JPEG file begins with the start-of-image marker 0xFF 0xD8, and the next 0xFF opens the
    // marker that follows.
    EXPECT_EQ(magic[0], 0xFF);
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    std::remove(path.c_str());
}

TEST_F(GlDeviceTest, TexturesWrittenOnAnotherThreadAreDrawn) {
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    // An OpenGL context is current on one thread at a time and the device was created on the
    // test's own thread, so this checks that texels written elsewhere still reach the texture
    // before it is drawn.
    std::thread writer([texture] {
        LockedRect locked;
        // A failed ASSERT ends only the lambda; the test itself would carry on to the draw.
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const uint32_t texel = 0xFF00C0FF;
                std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &texel, 4);
            }
        texture->UnlockRect(0);
    });
    // Joining before the draw guarantees that the write and the unlock are finished.
    writer.join();
    device->BeginScene();
    device->SetTexture(0, texture);
    // No clear comes first because the pixel checked lies inside this quad.
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    device->EndScene();
    EXPECT_EQ(Pixel(ReadPixels(), 2, 2), 0xFF00C0FFu);
    texture->Release();
}

TEST_F(GlDeviceTest, ResourcesMadeOnSeveralThreadsWhileFramesAreDrawn) {
    // Written by the workers and read by the test's thread, hence atomic.
    std::atomic<bool> failed{false};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        // Each of the three workers creates, fills and releases 40 textures, 120 in all, while
        // this thread draws ten frames. The textures are never bound, so the quad must stay white
        // whatever the workers do.
        workers.emplace_back([this, &failed] {
            for (int i = 0; i < 40; ++i) {
                ITexture* texture = nullptr;
                if (Failed(device->CreateTexture(16, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture))) {
                    failed = true;
                    return;
                }
                LockedRect locked;
                if (Succeeded(texture->LockRect(0, &locked, nullptr, 0))) {
                    std::memset(locked.bits, i, 16 * 16 * 4);
                    texture->UnlockRect(0);
                } else {
                    failed = true;
                }
                texture->Release();
            }
        });
    }
    for (int frame = 0; frame < 10; ++frame) {
        device->BeginScene();
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr);
    }
    // The workers use the device, so they must end before TearDown releases it. Nothing between
    // their start and this loop may return from the test, since destroying a joinable std::thread
    // ends the process; the ASSERTs inside DrawQuad leave only that helper.
    for (std::thread& worker : workers) worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(Pixel(ReadPixels(), 4, 4), 0xFFFFFFFFu);
}

TEST_F(GlDeviceTest, VertexColourByteOrders) {
    // D3DCOLOR is a 0xAARRGGBB word (bytes B, G, R, A); UBYTE4N takes the bytes in memory order as
    // r, g, b, a. Both quads below are red. The strip uses 32-bit indices.
    struct ColourVertex {
        float x, y, z, rhw;
        uint8_t colour[4];
    };
    const uint8_t d3dRed[4] = {0x00, 0x00, 0xFF, 0xFF};
    const uint8_t ubyteRed[4] = {0xFF, 0x00, 0x00, 0xFF};
    for (int kind = 0; kind < 2; ++kind) {
        const VertexElement elements[] = {
            {0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITIONT, 0},
            {0, 16, static_cast<uint8_t>(kind == 0 ? DECLTYPE_D3DCOLOR : DECLTYPE_UBYTE4N), 0, DECLUSAGE_COLOR, 0},
            DeclEnd()};
        IVertexDeclaration* colourDeclaration = nullptr;
        ASSERT_EQ(device->CreateVertexDeclaration(elements, &colourDeclaration), D3D_OK);
        IVertexBuffer* strip = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(ColourVertex), 0, 0, POOL_MANAGED, &strip), D3D_OK);
        ColourVertex* v = nullptr;
        strip->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
        // The first pass covers x 0 to 15 and the second 16 to 31, each starting half a pixel to
        // the left: -0.5 and 15.5.
        const float x0 = kind * 16.0f - 0.5f;
        const float corners[4][2] = {{x0, -0.5f}, {x0 + 16, -0.5f}, {x0, 15.5f}, {x0 + 16, 15.5f}};
        for (int i = 0; i < 4; ++i) {
            v[i] = ColourVertex{corners[i][0], corners[i][1], 0, 1, {}};
            std::memcpy(v[i].colour, kind == 0 ? d3dRed : ubyteRed, 4);
        }
        strip->Unlock();
        IIndexBuffer* wide = nullptr;
        // Sixteen bytes hold four 32-bit indices, enough for a strip of two triangles.
        ASSERT_EQ(device->CreateIndexBuffer(16, 0, FMT_INDEX32, POOL_MANAGED, &wide), D3D_OK);
        uint32_t* index = nullptr;
        wide->Lock(0, 0, reinterpret_cast<void**>(&index), 0);
        const uint32_t order[4] = {0, 1, 2, 3};
        std::memcpy(index, order, sizeof(order));
        wide->Unlock();

        device->BeginScene();
        // Only the first pass clears; clearing again would wipe out the quad drawn for D3DCOLOR
        // before the pixels are read.
        if (kind == 0) device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->SetRenderState(RS_CULLMODE, CULL_NONE);
        // With the first texture stage disabled, the vertex colour reaches the target unchanged.
        device->SetTextureStageState(0, TSS_COLOROP, TOP_DISABLE);
        device->SetVertexDeclaration(colourDeclaration);
        device->SetStreamSource(0, strip, 0, sizeof(ColourVertex));
        device->SetIndices(wide);
        ASSERT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLESTRIP, 0, 0, 4, 0, 2), D3D_OK);
        device->EndScene();
        // Unbinding before the releases leaves the device without references to objects of a
        // finished pass.
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetIndices(nullptr);
        device->SetVertexDeclaration(nullptr);
        strip->Release();
        wide->Release();
        colourDeclaration->Release();
    }
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 8, 8), 0xFFFF0000u);   // D3DCOLOR
    EXPECT_EQ(Pixel(pixels, 24, 8), 0xFFFF0000u);  // UBYTE4N
    // Right of both quads, so the background must still show.
    EXPECT_EQ(Pixel(pixels, 40, 8), 0xFF000000u);
}

TEST_F(GlDeviceTest, ResetSwitchesTheWindowToFullScreenAndBack) {
    vertices->Release();
    // The buffer is not created again, since the rest of this test clears but draws no quads.
    vertices = nullptr;
    PresentParameters parameters;
    parameters.backBufferWidth = kWidth;
    parameters.backBufferHeight = kHeight;
    parameters.backBufferFormat = FMT_X8R8G8B8;
    parameters.windowed = false;
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_TRUE(win->IsFullScreen());
    parameters.windowed = true;
    parameters.backBufferFormat = FMT_A8R8G8B8;
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_FALSE(win->IsFullScreen());
    device->BeginScene();
    // A clear, a present and a read-back show that the device still works after both switches.
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF102030, 1.0f, 0);
    device->EndScene();
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(Pixel(ReadPixels(), 0, 0), 0xFF102030u);
}

}  // namespace
}  // namespace platform::gfx::testing
