// The renderer skips GL calls for state that is already set. These draws check that what it skips is
// really in place: after objects are released and their GL names handed out again, and when constants,
// viewports and programs change between draws.
#include "GlDeviceFixture.h"
#include "ShaderAssembler.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace platform::gfx::testing {
namespace {

// Mesa hands a released GL name out again only when told to (other drivers do it by default), so the
// released objects' names come back here as they would elsewhere.
class GlBindingsTest : public GlDeviceFixture {
protected:
    void SetUp() override {
        setenv("force_gl_names_reuse", "true", 1);
        GlDeviceFixture::SetUp();
    }
    void TearDown() override {
        GlDeviceFixture::TearDown();
        unsetenv("force_gl_names_reuse");
    }
};

ITexture* MakeSolidTexture(IDevice* device, uint32_t colour) {
    ITexture* texture = nullptr;
    if (device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture) != D3D_OK) return nullptr;
    LockedRect locked;
    texture->LockRect(0, &locked, nullptr, 0);
    std::memcpy(locked.bits, &colour, 4);
    texture->UnlockRect(0);
    return texture;
}

// Each case draws with an object, releases it and makes the next object of its kind, which GL may give
// the released one's name; the new object must then be drawn with its own contents.
TEST_F(GlBindingsTest, ObjectsMadeAfterOthersWereReleasedDrawWithTheirOwnContents) {
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"textures",
         [&] {
             ITexture* first = MakeSolidTexture(device, red);
             ASSERT_NE(first, nullptr);
             device->SetTexture(0, first);
             DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
             device->SetTexture(0, nullptr);
             first->Release();
             ITexture* second = MakeSolidTexture(device, green);
             ITexture* third = MakeSolidTexture(device, blue);
             ASSERT_NE(second, nullptr);
             ASSERT_NE(third, nullptr);
             device->SetTexture(0, second);
             DrawQuad(8, 0, 16, 8, 0xFFFFFFFF);
             device->SetTexture(0, third);
             DrawQuad(16, 0, 24, 8, 0xFFFFFFFF);
             device->SetTexture(0, nullptr);
             second->Release();
             third->Release();
         }},
        {"vertex buffers",
         [&] {
             DrawQuad(0, 0, 8, 8, red);
             device->SetStreamSource(0, nullptr, 0, 0);
             vertices->Release();
             vertices = nullptr;
             ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex) * 64, USAGE_DYNAMIC | USAGE_WRITEONLY, 0,
                                                    POOL_DEFAULT, &vertices),
                       D3D_OK);
             DrawQuad(8, 0, 16, 8, green);
             DrawQuad(16, 0, 24, 8, blue);
         }},
        {"index buffers",
         [&] {
             DrawQuad(0, 0, 8, 8, red);
             device->SetIndices(nullptr);
             indices->Release();
             indices = nullptr;
             ASSERT_EQ(device->CreateIndexBuffer(6 * 2, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, &indices), D3D_OK);
             uint16_t* index = nullptr;
             ASSERT_EQ(indices->Lock(0, 0, reinterpret_cast<void**>(&index), 0), D3D_OK);
             const uint16_t quad[6] = {0, 2, 3, 0, 3, 1};
             std::memcpy(index, quad, sizeof(quad));
             ASSERT_EQ(indices->Unlock(), D3D_OK);
             DrawQuad(8, 0, 16, 8, green);
             DrawQuad(16, 0, 24, 8, blue);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->BeginScene();
        device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        c.run();
        device->EndScene();
        const auto pixels = ReadPixels();
        EXPECT_EQ(Pixel(pixels, 4, 4), red);
        EXPECT_EQ(Pixel(pixels, 12, 4), green);
        EXPECT_EQ(Pixel(pixels, 20, 4), blue);
    }
}

// A pixel program's tint (c0) changed between its draws and while the fixed stage drew in between, and
// viewports changed between the fixed stage's draws: each draw sees the values of its moment.
TEST_F(GlBindingsTest, ConstantsAndViewportsReachEachDrawWhenTheyChange) {
    const auto psCode = Assemble("ps_1_1\ntex t0\nmul r0, t0, c0\n");
    ASSERT_FALSE(psCode.empty());
    IPixelShader* tinted = nullptr;
    ASSERT_EQ(device->CreatePixelShader(psCode.data(), psCode.size(), &tinted), D3D_OK);
    ITexture* white = MakeSolidTexture(device, 0xFFFFFFFF);
    ASSERT_NE(white, nullptr);
    const float redTint[4] = {1, 0, 0, 1}, greenTint[4] = {0, 1, 0, 1}, blueTint[4] = {0, 0, 1, 1};

    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, white);
    device->SetPixelShader(tinted);
    device->SetPixelShaderConstantF(0, redTint, 1);
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    device->SetPixelShaderConstantF(0, greenTint, 1);
    DrawQuad(8, 0, 16, 8, 0xFFFFFFFF);
    device->SetPixelShader(nullptr);
    DrawQuad(16, 0, 24, 8, 0xFFFFFF00);  // the fixed stage: texture x diffuse
    device->SetPixelShaderConstantF(0, blueTint, 1);
    device->SetPixelShader(tinted);
    DrawQuad(24, 0, 32, 8, 0xFFFFFFFF);
    device->SetPixelShader(nullptr);
    // Pre-transformed positions are target pixels whatever the viewport; the viewport clips.
    Viewport corner{32, 32, 32, 32, 0.0f, 1.0f};
    device->SetViewport(&corner);
    DrawQuad(36, 36, 44, 44, 0xFF00FFFF);
    DrawQuad(0, 8, 8, 16, 0xFF00FFFF);
    Viewport whole{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    device->SetViewport(&whole);
    DrawQuad(0, 16, 8, 24, 0xFFFF00FF);
    device->SetTexture(0, nullptr);
    device->EndScene();

    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 12, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(pixels, 20, 4), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(pixels, 28, 4), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, 36, 36), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(pixels, 43, 43), 0xFF00FFFFu);
    EXPECT_EQ(Pixel(pixels, 44, 44), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 4, 12), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 4, 20), 0xFFFF00FFu);
    white->Release();
    tinted->Release();
}

// A pixel program released and another made in its place: the draw runs the new program.
TEST_F(GlBindingsTest, APixelProgramMadeAfterAnotherWasReleasedRunsItsOwnCode) {
    const auto greenCode = Assemble("ps_1_1\ndef c0, 0.0, 1.0, 0.0, 1.0\ntex t0\nmul r0, t0, c0\n");
    const auto blueCode = Assemble("ps_1_1\ndef c0, 0.0, 0.0, 1.0, 1.0\ntex t0\nmul r0, t0, c0\n");
    ASSERT_FALSE(greenCode.empty());
    ASSERT_FALSE(blueCode.empty());
    ITexture* white = MakeSolidTexture(device, 0xFFFFFFFF);
    ASSERT_NE(white, nullptr);
    IPixelShader* green = nullptr;
    ASSERT_EQ(device->CreatePixelShader(greenCode.data(), greenCode.size(), &green), D3D_OK);
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, white);
    device->SetPixelShader(green);
    DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    device->SetPixelShader(nullptr);
    green->Release();
    IPixelShader* blue = nullptr;
    ASSERT_EQ(device->CreatePixelShader(blueCode.data(), blueCode.size(), &blue), D3D_OK);
    device->SetPixelShader(blue);
    DrawQuad(8, 0, 16, 8, 0xFFFFFFFF);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 4, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(pixels, 12, 4), 0xFF0000FFu);
    white->Release();
    blue->Release();
}

}  // namespace
}  // namespace platform::gfx::testing
