/*
 * Test base that puts the engine's graphics device on top of a recording layer, so tests can
 * assert on the text of the calls that reach it. SetUp builds the pair through MakeDevice and
 * TearDown gives it back through DropDevice. Reading the log also empties it, so a test drains it
 * before the step it wants to observe and then searches the returned list.
 */
#pragma once
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9RecordingDirect3D.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// An engine system and a graphics device over the recording graphics layer, reset to a 1280 x 720
// configuration. Calls() gives the graphics-layer calls since the previous Calls().
class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeDevice()); }

    void TearDown() override { DropDevice(); }

    // Overwrites both pointers without releasing them, so a test that wants another configuration
    // calls DropDevice first. After a failed creation direct3D stays set, and DropDevice still
    // releases it.
    bool MakeDevice(uint32_t adapterCount = 1, int32_t adapter = 0, uint32_t behaviour = 0x40, uint32_t options = 0,
                    const platform::gfx::Caps* caps = nullptr) {
        direct3D = new plume::CDX9RecordingDirect3D(adapterCount);
        // Has to come before Create, so that the device is built against these capabilities.
        if (caps != nullptr)
            direct3D->SetCaps(*caps);
        plume::S_DX9_DEVICE_DESC desc;
        desc.adapter = adapter;
        desc.direct3D = direct3D;
        desc.behaviourFlags = behaviour;
        desc.options = options;
        desc.window = window;
        plume::S_DX9_DEVICE_CREATE create;
        create.desc = &desc;
        device = plume::CDX9GraphicsDevice::Create(&create);
        if (device == nullptr)
            return false;
        config.width = 1280;
        config.height = 720;
        config.backBufferFormat = 1;
        config.colourSpace = 0;
        if (!device->Reset(&config, true))
            return false;
        // Drops what creation and reset recorded, so a test starts with an empty log.
        Calls();
        return true;
    }

    void DropDevice() {
        if (device != nullptr) {
            if (device->IsInScene())
                device->EndScene();
            // The fixture's reference must be the last one; a reference left behind by a test
            // fails here.
            EXPECT_EQ(device->Release(), 0);
            device = nullptr;
        }
        if (direct3D != nullptr) {
            direct3D->Release();
            direct3D = nullptr;
        }
    }

    platform::gfx::RecordingDevice* Layer() const { return direct3D->LastDevice(); }
    std::vector<std::string> Calls() { return Layer()->Calls(); }

    // Matches by prefix, so end a state number with its comma: "SetRenderState(20" would also
    // count state 207.
    static size_t Count(const std::vector<std::string>& calls, const std::string& prefix) {
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& calls, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.compare(0, prefix.size(), prefix) == 0)
                out.push_back(call);
        }
        return out;
    }

    // One white quad over pixels [x, x + 16) x [y, y + 16).
    void Quad(int32_t x = 0, int32_t y = 0) {
        const int32_t rect[4] = {x, y, x + 16, y + 16};
        const float uv[4] = {0, 0, 1, 1};
        device->DrawQuad2DInt(rect, uv, 0xFFFFFFFF, 0.0f);
    }

    ScopedEngineSystem system;
    plume::S_DX9_WINDOW_SETTINGS window;
    plume::CDX9RecordingDirect3D* direct3D = nullptr;
    plume::CDX9GraphicsDevice* device = nullptr;
    plume::S_DX9_PRESENT_CONFIG config;
};

}  // namespace test_support
