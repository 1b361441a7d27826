/*
 * Tests the debug text console and the overlay that the device draws with it at the end of a
 * scene. The fixture puts a 128x128 font texture into a one-slot texture context and opens a
 * scene. Printed characters become textured quads in the device's batch vertex buffer, and the
 * tests read that buffer back to check positions and texture coordinates. Draw counts come from
 * the recorded calls.
 */
#include "CDX9GraphicsDeviceFixture.h"

#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/gfx/CDebugTextConsole.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

using namespace plume;
namespace gfx = platform::gfx;
using test_support::GraphicsDeviceTest;
using ::testing::ElementsAre;

class DebugConsoleTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        font = device->CreateTexture(128, 128, 1, 1, 0);
        ASSERT_NE(font, nullptr);
        context = device->CreateTexContext(1, 1, 0);
        ASSERT_NE(context, nullptr);
        *context->GetStorage()->GetRecords() = font->Binding();
        font->Binding().texture->AddRef();  // the storage record holds its own reference
        console.Init(device, 10, 20, 4, 128, 128, 7, 14, context, 0);
        ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
        Calls();
    }
    void TearDown() override {
        if (device != nullptr && device->IsInScene())
            device->EndScene();
        if (context != nullptr)
            context->Release();
        if (font != nullptr)
            font->Release();
        GraphicsDeviceTest::TearDown();
    }

    // Corner 0 (x, y, u, v) of each quad drawn since the section began.
    std::vector<std::array<float, 4>> Corners(uint32_t quads) {
        std::vector<std::array<float, 4>> out;
        float* data = nullptr;
        gfx::IVertexBuffer* buffer = device->GetBatchVertexBuffer();
        // A vertex is 28 bytes, or seven floats, and a quad has four of them, so four quads need
        // 448 bytes. Floats 5 and 6 are the texture coordinates.
        EXPECT_EQ(buffer->Lock(0, quads * 4 * 28, reinterpret_cast<void**>(&data), gfx::LOCK_READONLY), gfx::D3D_OK);
        for (uint32_t q = 0; q < quads; ++q) {
            const float* v = data + q * 4 * 7;
            out.push_back({v[0], v[1], v[5], v[6]});
        }
        buffer->Unlock();
        return out;
    }

    CDX9Texture* font = nullptr;
    CDX9TexContext* context = nullptr;
    CDebugTextConsole console;
};

TEST_F(DebugConsoleTest, CellsComeFromTheFontGridAndWrapAtTheLimit) {
    ASSERT_TRUE(device->Begin2D());
    // The literal is split because C would otherwise be read as another hex digit of the escape.
    console.Print("AB\x1F" "CD");  // 0x1F advances without drawing; D wraps to the next line
    device->End2D();
    const auto calls = Calls();
    // Four visible characters make 16 vertices and 8 triangles in a single draw, as the skipped
    // cell adds no quad.
    EXPECT_THAT(Starting(calls, "DrawIndexedPrimitive"), ElementsAre("DrawIndexedPrimitive(4,0,0,16,0,8)"));
    EXPECT_TRUE(Has(calls, "SetTexture(0,texture)"));
    const auto corners = Corners(4);
    const float cell = 7.0f / 128.0f;
    const float row = 14.0f / 128.0f;
    // A = 0x41: column 1, row 4.
    EXPECT_FLOAT_EQ(corners[0][0], 10 - 0.5f);
    EXPECT_FLOAT_EQ(corners[0][1], 20 - 0.5f);
    EXPECT_FLOAT_EQ(corners[0][2], 1 * cell);
    EXPECT_FLOAT_EQ(corners[0][3], 4 * row);
    EXPECT_FLOAT_EQ(corners[1][0], 10 + 7 - 0.5f);
    EXPECT_FLOAT_EQ(corners[2][0], 10 + 21 - 0.5f);  // C after the skipped column
    EXPECT_FLOAT_EQ(corners[3][0], 10 - 0.5f);       // D on the second line
    EXPECT_FLOAT_EQ(corners[3][1], 20 + 14 - 0.5f);
    EXPECT_EQ(console.GetLine(), 1);
    EXPECT_EQ(console.GetColumn(), 1);
}

TEST_F(DebugConsoleTest, NewlineAndLocateMoveTheCursor) {
    // A line height of 16 gives characters 8 wide.
    console.Locate(0, 0, 80, 16);
    ASSERT_TRUE(device->Begin2D());
    console.PrintLine("x").Printf("%d\n%s", 42, "y");
    device->End2D();
    EXPECT_EQ(console.GetLine(), 2);
    EXPECT_EQ(console.GetColumn(), 1);
    // The quads are x, 4, 2 and y in printing order, as newlines draw nothing.
    const auto corners = Corners(4);
    EXPECT_FLOAT_EQ(corners[1][1], 16 - 0.5f);  // "4" on line 1
    EXPECT_FLOAT_EQ(corners[2][0], 8 - 0.5f);   // "2": character width is half the line height
}

// The inherited SetUp leaves a scene open, so each test sets its states first and then lets
// EndScene draw the overlay.
class OverlayTest : public DebugConsoleTest {};

TEST_F(OverlayTest, ModeZeroShowsOnlyTheBannerAndRestoresTheStates) {
    console.Locate(0, 0, 200, 14);
    device->SetDebugOverlay(&console, 0);
    // These three settings differ from what the overlay draws with or must at least outlast it.
    // They are read back after EndScene.
    device->SetAlphaTestEnable(false);
    device->SetBlendState(0x114400);
    device->SetTextureMode(3, nullptr);
    device->EndScene();
    const auto calls = Calls();
    // "-- PLUME For DX9[R2.3.3:RTL] CS[Linear] --": 42 characters in one draw.
    EXPECT_THAT(Starting(calls, "DrawIndexedPrimitive"), ElementsAre("DrawIndexedPrimitive(4,0,0,168,0,84)"));
    EXPECT_EQ(device->GetTextureMode(), 3u);
    EXPECT_EQ(device->GetCachedBlendWord(), 0x114400u);
    EXPECT_TRUE(Has(calls, "SetRenderState(15,0)"));  // alpha test back off
}

TEST_F(OverlayTest, ModeOneAddsTimingsAndDrawCounts) {
    console.Locate(0, 0, 200, 14);
    device->SetDebugOverlay(&console, 1);
    device->EndScene();
    const auto draws = Starting(Calls(), "DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 1u);
    // The timing text varies, so the test reads the vertex count from the recorded call and asks
    // only for more than the banner's 42 * 4 = 168.
    unsigned vertices = 0;
    ASSERT_EQ(std::sscanf(draws[0].c_str(), "DrawIndexedPrimitive(4,0,0,%u", &vertices), 1);
    EXPECT_GT(vertices, 168u);
    // A null console turns the overlay off, and the next scene must then end without any draw.
    device->SetDebugOverlay(nullptr, 0);
    ASSERT_TRUE(device->BeginScene(15, 0, 1.0f, 0));
    device->EndScene();
    EXPECT_EQ(Count(Calls(), "DrawIndexedPrimitive"), 0u);
}

}  // namespace
