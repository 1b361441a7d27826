// A small 2-D scene drawn through the engine's graphics device on the OpenGL graphics layer (headless
// on Mesa), read back pixel by pixel.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9Texture.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/GlEngineDeviceTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace plume;
namespace gfx = platform::gfx;

constexpr int kSize = 64;

class GraphicsDeviceGlTest : public test_support::GlEngineDeviceTest<kSize, kSize> {};

TEST_F(GraphicsDeviceGlTest, TwoDSceneThroughARenderTargetMatchesTheExpectedPixels) {
    CDX9Texture* target = device->CreateRenderTargetTexture(kSize, kSize, 1, 1, 0, 0);
    ASSERT_NE(target, nullptr);
    CDX9Texture* checker = device->CreateTexture(4, 4, 1, 1, 0);
    ASSERT_NE(checker, nullptr);
    void* bits = nullptr;
    const int32_t pitch = checker->Lock(&bits, 0, 1);
    ASSERT_GT(pitch, 0);
    for (int y = 0; y < 4; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < 4; ++x)
            row[x] = ((x + y) & 1) != 0 ? 0xFFFFFFFFu : 0xFF808080u;
    }
    checker->Unlock(0);
    checker->SetSamplerModes(0, 0, 0);

    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    // Into the render target: cleared blue, then a green quad through a viewport at (16, 16), whose
    // coordinates are relative to the viewport.
    CDX9Surface* level = target->GetLevelDesc(0);
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&level, 1, true, 15, 0xFFFF0000));
    const S_DX9_VIEWPORT_RECT viewport{32, 32, 16, 16};
    level->SetViewport(&viewport);
    device->ApplyViewport();
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(0, nullptr);
    const float green[4] = {0, 0, 8, 8};
    const float uv[4] = {0, 0, 1, 1};
    device->DrawQuad2D(green, uv, 0xFF00FF00, 0.0f);
    device->End2D();
    device->PopRenderTargets();

    // Onto the back buffer: the render target as one quad, a red quad and the checker texture.
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(3, nullptr);
    device->SetTexture(0, &target->Binding());
    const int32_t whole[4] = {0, 0, kSize, kSize};
    device->DrawQuad2DInt(whole, uv, 0xFFFFFFFF, 0.0f);
    device->SetTextureMode(0, nullptr);
    const int32_t red[4] = {40, 40, 48, 48};
    device->DrawQuad2DInt(red, uv, 0xFF0000FF, 0.0f);
    device->SetTextureMode(3, nullptr);
    device->SetTexture(0, &checker->Binding());
    const int32_t small[4] = {4, 48, 8, 52};
    device->DrawQuad2DInt(small, uv, 0xFFFFFFFF, 0.0f);
    device->End2D();
    device->EndScene();

    const std::vector<uint32_t> pixels = ReadBackBuffer();
    auto at = [&](int x, int y) { return pixels[y * kSize + x]; };
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);    // blue from the render target
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
    EXPECT_EQ(at(16, 16), 0xFF00FF00u);  // green quad at the viewport's origin
    EXPECT_EQ(at(23, 23), 0xFF00FF00u);
    EXPECT_EQ(at(24, 24), 0xFF0000FFu);
    EXPECT_EQ(at(40, 40), 0xFFFF0000u);  // red quad, exactly its pixels
    EXPECT_EQ(at(47, 47), 0xFFFF0000u);
    EXPECT_EQ(at(48, 48), 0xFF0000FFu);
    EXPECT_EQ(at(39, 39), 0xFF0000FFu);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(4 + x, 48 + y), ((x + y) & 1) != 0 ? 0xFFFFFFFFu : 0xFF808080u) << x << "," << y;
    }
    device->Present(nullptr);
    EXPECT_FALSE(device->IsLost());
    target->Release();
    checker->Release();
}

TEST_F(GraphicsDeviceGlTest, DefaultTextureModeShowsAPictureUnchangedWhereModeFourDoublesIt) {
    CDX9Texture* grey = device->CreateTexture(8, 8, 1, 1, 0);
    ASSERT_NE(grey, nullptr);
    void* bits = nullptr;
    const int32_t pitch = grey->Lock(&bits, 0, 1);
    ASSERT_GT(pitch, 0);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + y * pitch);
        for (int x = 0; x < 8; ++x)
            row[x] = 0xFF404040u;
    }
    grey->Unlock(0);
    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    ASSERT_TRUE(device->Begin2D());
    device->SetTexture(0, &grey->Binding());
    const float uv[4] = {0, 0, 1, 1};
    const int32_t left[4] = {0, 0, 8, 8};
    device->DrawQuad2DInt(left, uv, 0xFFFFFFFF, 0.0f);  // the mode SetDefaultRenderStates chose
    device->SetTextureMode(4, nullptr);
    const int32_t right[4] = {8, 0, 16, 8};
    device->DrawQuad2DInt(right, uv, 0xFFFFFFFF, 0.0f);
    device->End2D();
    device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[4 * kSize + 4], 0xFF404040u);
    EXPECT_EQ(pixels[4 * kSize + 12], 0xFF808080u);
    grey->Release();
}

// On the OpenGL layer: a stage set in one scene is sampled through a render-target push and pop and a
// 2-D flush; EndScene unbinds it (an empty stage reads as white, so the quad shows its own colour), and
// the same binding set again in the next scene is sampled again.
TEST_F(GraphicsDeviceGlTest, EndSceneUnbindsTheStagesAndTheSameBindingSetAgainIsSampled) {
    CDX9Texture* target = device->CreateRenderTargetTexture(kSize, kSize, 1, 1, 0, 0);
    CDX9Texture* orange = device->CreateTexture(1, 1, 1, 1, 0);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(orange, nullptr);
    void* bits = nullptr;
    ASSERT_GT(orange->Lock(&bits, 0, 1), 0);
    const uint32_t texel = 0xFFFF8000u;
    std::memcpy(bits, &texel, 4);
    orange->Unlock(0);
    const float uv[4] = {0, 0, 1, 1};
    const int32_t left[4] = {0, 0, 8, 8};
    const int32_t right[4] = {8, 0, 16, 8};

    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    device->SetTexture(0, &orange->Binding());
    CDX9Surface* level = target->GetLevelDesc(0);
    ASSERT_TRUE(device->PushRenderTargetsAndClear(&level, 1, true, 8, 0xFF000000));
    ASSERT_TRUE(device->Begin2D());
    device->DrawQuad2DInt(left, uv, 0xFFFFFFFF, 0.0f);
    device->End2D();
    device->PopRenderTargets();
    ASSERT_TRUE(device->Begin2D());
    device->DrawQuad2DInt(left, uv, 0xFFFFFFFF, 0.0f);
    device->End2D();
    device->EndScene();
    EXPECT_EQ(ReadBackBuffer()[4 * kSize + 4], texel);
    device->Present(nullptr);

    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    ASSERT_TRUE(device->Begin2D());
    device->DrawQuad2DInt(left, uv, 0xFFFFFFFF, 0.0f);
    device->SetTexture(0, &orange->Binding());
    device->DrawQuad2DInt(right, uv, 0xFFFFFFFF, 0.0f);
    device->End2D();
    device->EndScene();
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    EXPECT_EQ(pixels[4 * kSize + 4], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[4 * kSize + 12], texel);
    target->Release();
    orange->Release();
}

}  // namespace
