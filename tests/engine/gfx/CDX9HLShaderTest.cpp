/*
 * Checks pixel and vertex shader creation and the texture mode that draws with a custom pixel
 * shader. The fixture assembles a small shader and opens a scene, and the tests then compare
 * reference counts and recorded SetPixelShader calls.
 */
#include "CDX9GraphicsDeviceFixture.h"

#include "engine/gfx/CDX9HLShader.h"
#include "platform/ShaderAssembler.h"

#include <gmock/gmock.h>

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;
using ::testing::ElementsAre;

class ShaderModeTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        const auto code = gfx::testing::Assemble("ps_2_0\ndef c0, 1.0, 0.0, 0.0, 1.0\nmov oC0, c0\n");
        ASSERT_FALSE(code.empty());
        shader = device->CreatePixelShader(code.data(), static_cast<uint32_t>(code.size()));
        ASSERT_NE(shader, nullptr);
        device->SetDefaultRenderStates();
        ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
        Calls();
    }
    void TearDown() override {
        // The order matters: the scene is closed, the mode is changed so that the device gives up
        // its references, and only then is the shader released, while the device still exists.
        if (device != nullptr && device->IsInScene())
            device->EndScene();
        if (device != nullptr)
            device->SetTextureMode(3, nullptr);
        if (shader != nullptr)
            shader->Release();
        GraphicsDeviceTest::TearDown();
    }
    CDX9HLPixelShader* shader = nullptr;
};

TEST_F(ShaderModeTest, ModeFiveDrawsWithItsShaderAndOtherModesUnbindIt) {
    EXPECT_NE(shader->GetConstantTable(), nullptr);
    ASSERT_TRUE(device->Begin2D());
    device->SetTextureMode(5, shader);
    EXPECT_EQ(device->GetBoundPixelShader(), shader);
    EXPECT_EQ(shader->GetRefCount(), 3);  // ours, the mode's and the bound slot's
    Quad();
    // Mode 3 takes no shader. The second quad must be drawn with the slot emptied, and both extra
    // references must be gone afterwards.
    device->SetTextureMode(3, nullptr);
    Quad();
    device->End2D();
    const auto calls = Calls();
    EXPECT_THAT(Starting(calls, "SetPixelShader"), ElementsAre("SetPixelShader(shader)", "SetPixelShader(null)"));
    EXPECT_EQ(Count(calls, "DrawIndexedPrimitive"), 2u);
    EXPECT_EQ(device->GetBoundPixelShader(), nullptr);
    EXPECT_EQ(shader->GetRefCount(), 1);
}

TEST_F(GraphicsDeviceTest, BytecodeThatDoesNotParseMakesNoShader) {
    // A Direct3D 9 shader starts with a version token whose high half is 0xFFFF or 0xFFFE, which
    // this first word lacks.
    const uint32_t garbage[4] = {0x12345678, 1, 2, 3};
    EXPECT_EQ(device->CreatePixelShader(garbage, sizeof(garbage)), nullptr);
    EXPECT_EQ(device->CreateVertexShader(garbage, sizeof(garbage)), nullptr);
    EXPECT_EQ(device->CreateVertexShader(nullptr, 0), nullptr);
}

}  // namespace
