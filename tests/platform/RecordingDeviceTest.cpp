/*
 * Checks a graphics device with a Direct3D 9 style interface that writes down the calls it gets as
 * text instead of needing a screen. Calls returns that text and empties the list, so each reading
 * covers what happened since the one before. The tests also hold the device to the rules of the
 * interface: bad arguments are refused, drawing needs a scene, and a lost device stays lost until
 * Reset. Interface objects are counted and have to be released by hand.
 */
#include "platform/gfx/RecordingDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace platform::gfx::testing {
namespace {

using ::testing::ElementsAre;

class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PresentParameters parameters;
        parameters.backBufferWidth = 1280;
        parameters.backBufferHeight = 720;
        parameters.backBufferCount = 2;
        device = RecordingDevice::Create(parameters);
        ASSERT_NE(device, nullptr);
        // Throws away whatever creation recorded, so that a test sees its own calls alone.
        device->Calls();
    }
    void TearDown() override {
        // A test that released the device itself sets the pointer to null. Otherwise a count of 0
        // shows that the test left no extra reference to it.
        if (device) {
            EXPECT_EQ(device->Release(), 0u);
        }
    }
    RecordingDevice* device = nullptr;
};

TEST_F(RecordingDeviceTest, RecordsCallsInOrder) {
    device->BeginScene();
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->EndScene();
    // Arguments are written as numbers, with colours in hexadecimal. The null rectangle list of
    // Clear does not appear: its text holds the count, flags, colour, depth and stencil.
    EXPECT_THAT(device->Calls(), ElementsAre("BeginScene()", "SetRenderState(27,1)", "Clear(0,1,0xFF000000,1,0)", "EndScene()"));
    EXPECT_TRUE(device->Calls().empty());
}

TEST_F(RecordingDeviceTest, TexturesKeepCpuCopiesThatLockAndUnlock) {
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(96, 120, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Four bytes a pixel make a row of 384 bytes, and 120 rows make 46080 bytes in all, which the
    // memset fills.
    EXPECT_EQ(locked.pitch, 96 * 4);
    std::memset(locked.bits, 0x7F, 96 * 4 * 120);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, LOCK_READONLY), D3D_OK);
    // The last byte, at index 46079, proves that the whole copy survived the unlock.
    EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[96 * 4 * 120 - 1], 0x7F);
    texture->UnlockRect(0);
    // Two unlocks but one upload: the read-only lock changed nothing, so its unlock sends nothing.
    // The refused second lock leaves no entry either.
    EXPECT_THAT(device->Calls(), ElementsAre("CreateTexture(96,120,1,0x0,21,1)", "UploadTexture(0)"));
    texture->Release();
}

TEST_F(RecordingDeviceTest, BadRequestsFailCleanly) {
    // Starts as a pointer that is not null, so the check below proves that a failed call clears it
    // rather than leaving it alone.
    ITexture* texture = reinterpret_cast<ITexture*>(1);
    EXPECT_EQ(device->CreateTexture(16, 16, 1, 0, static_cast<Format>(12345), POOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(device->CreateTexture(6, 6, 1, 0, FMT_DXT5, POOL_MANAGED, &texture), D3DERR_INVALIDCALL);  // not 4-aligned
    EXPECT_EQ(device->CreateTexture(0, 16, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    // A 16 by 16 texture has five levels (16, 8, 4, 2, 1), so a sixth cannot exist.
    EXPECT_EQ(device->CreateTexture(16, 16, 6, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(static_cast<RenderState>(3), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderState(RS_SRCBLEND, 99), D3DERR_INVALIDCALL);
    // Pixel samplers are numbered 0 to 15, so 16 is the first one out of range.
    EXPECT_EQ(device->SetSamplerState(16, SAMP_MAGFILTER, TEXF_POINT), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetTextureStageState(0, TSS_COLOROP, 42), D3DERR_INVALIDCALL);
    IIndexBuffer* indices = nullptr;
    // A colour format is not an index format.
    EXPECT_EQ(device->CreateIndexBuffer(64, 0, FMT_A8R8G8B8, POOL_MANAGED, &indices), D3DERR_INVALIDCALL);
    IVertexDeclaration* declaration = nullptr;
    const VertexElement badType[] = {{0, 0, 99, 0, DECLUSAGE_POSITION, 0}, DeclEnd()};
    EXPECT_EQ(device->CreateVertexDeclaration(badType, &declaration), D3DERR_INVALIDCALL);
    EXPECT_EQ(declaration, nullptr);
    // Shader bytecode opens with a version token, and this first word is not one.
    const uint32_t notAProgram[4] = {0x12345678, 0, 0, 0};
    IVertexShader* shader = nullptr;
    EXPECT_EQ(device->CreateVertexShader(notAProgram, sizeof(notAProgram), &shader), D3DERR_INVALIDCALL);
    EXPECT_EQ(shader, nullptr);
    float constants[8] = {};
    // Eight floats fill two registers of four. Starting at 223, the second would be 224.
    EXPECT_EQ(device->SetPixelShaderConstantF(223, constants, 2), D3DERR_INVALIDCALL);  // past register 223
}

TEST_F(RecordingDeviceTest, DrawNeedsAScene) {
    IVertexBuffer* vertices = nullptr;
    IIndexBuffer* indices = nullptr;
    IVertexDeclaration* declaration = nullptr;
    // One position of three floats, 12 bytes. The 48 byte vertex buffer therefore holds 4
    // vertices, and the 12 byte index buffer holds 6 indices of 16 bits, just enough for two
    // triangles.
    const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT3, 0, DECLUSAGE_POSITION, 0}, DeclEnd()};
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    ASSERT_EQ(device->CreateVertexBuffer(48, 0, 0, POOL_MANAGED, &vertices), D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(12, 0, FMT_INDEX16, POOL_MANAGED, &indices), D3D_OK);
    device->SetVertexDeclaration(declaration);
    device->SetStreamSource(0, vertices, 0, 12);
    device->SetIndices(indices);
    // The same arguments succeed after BeginScene, so the missing scene is the sole reason for
    // this failure.
    EXPECT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    device->BeginScene();
    EXPECT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    // Starting at index 1, two triangles need indices 1 to 6, but the last one is 5.
    EXPECT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 1, 2), D3DERR_INVALIDCALL);  // past the indices
    device->EndScene();
    // Unbinds everything before the releases, so the device holds no binding to an object that is
    // going away.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    vertices->Release();
    indices->Release();
}

TEST_F(RecordingDeviceTest, LossIsReportedUntilReset) {
    device->SimulateDeviceLoss();
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // No size is set here. Reset writes the size in use back into the caller's structure, which is
    // why the width is checked afterwards.
    PresentParameters parameters;
    parameters.windowed = false;
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(parameters.backBufferWidth, 1280u);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(RecordingDeviceTest, ResourcesOutlivingTheDeviceReleaseSafely) {
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(device->Release(), 0u);
    // Keeps TearDown from releasing the device a second time.
    device = nullptr;
    LockedRect locked;
    // The lock works on the texture's own CPU copy, so it needs no living device.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    texture->Release();
}

}  // namespace
}  // namespace platform::gfx::testing
