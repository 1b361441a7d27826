#pragma once
// A fixture for tests that draw through the engine's graphics device on the OpenGL graphics layer
// (headless on Mesa): an engine system, a hidden window of the given client size, a device presenting at
// that size with the default render states, and a read-back of the back buffer.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9Surface.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace test_support {

template <int Width, int Height>
class GlEngineDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    void SetUp() override {
        video = platform::window::VideoSubsystem::Start();
        ASSERT_TRUE(video) << platform::window::VideoSubsystem::Error();
        platform::window::Window::Options options;
        options.title = "engine test";
        options.clientWidth = Width;
        options.clientHeight = Height;
        options.visible = false;
        window = platform::window::Window::Create(options);
        ASSERT_TRUE(window) << platform::window::VideoSubsystem::Error();
        plume::S_DX9_DEVICE_DESC desc;
        desc.focusWindow = window.get();
        plume::S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        device = plume::CDX9GraphicsDevice::Create(&create);
        ASSERT_NE(device, nullptr);
        plume::S_DX9_PRESENT_CONFIG config;
        config.width = Width;
        config.height = Height;
        config.backBufferFormat = 1;
        config.colourSpace = 0;
        ASSERT_TRUE(device->Reset(&config, true));
        device->SetDefaultRenderStates();
    }

    void TearDown() override {
        if (device != nullptr) {
            EXPECT_EQ(device->Release(), 0);
        }
        window.reset();
        video.reset();
    }

    // The back buffer as 0xAARRGGBB words, row 0 first.
    std::vector<uint32_t> ReadBackBuffer() {
        namespace gfx = platform::gfx;
        gfx::IDevice* d = device->GetD3DDevice();
        gfx::ISurface* copy = nullptr;
        EXPECT_EQ(d->CreateOffscreenPlainSurface(Width, Height, gfx::FMT_A8R8G8B8, gfx::POOL_SYSTEMMEM, &copy),
                  gfx::D3D_OK);
        EXPECT_EQ(d->GetRenderTargetData(device->GetBackBuffer(0)->GetD3DSurface(), copy), gfx::D3D_OK);
        std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height);
        gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(&locked, nullptr, gfx::LOCK_READONLY), gfx::D3D_OK);
        for (int y = 0; y < Height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * Width], static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                        Width * 4);
        copy->UnlockRect();
        copy->Release();
        return pixels;
    }

    ScopedEngineSystem system;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<platform::window::Window> window;
    plume::CDX9GraphicsDevice* device = nullptr;
};

}  // namespace test_support
