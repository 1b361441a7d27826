/*
 * Feeds assembled shader bytecode to the device and checks the pixels it produces, or that bad
 * bytecode is turned away. Assemble turns source text into bytes, the device makes shaders from
 * them, and constants arrive either by name through a constant table or directly by register. The
 * drawing tests then bind the shaders, draw with the fixture's index buffer and read back. Shaders
 * stay bound until they are replaced by null, so these tests unbind them before releasing them.
 */
#include "GlDeviceFixture.h"
#include "ShaderAssembler.h"

#include "platform/gfx/ConstantTable.h"

#include <cstring>

namespace platform::gfx::testing {
namespace {

using GlShaderTest = GlDeviceFixture;

// Each dp4 yields one output component, so c0 to c3 must hold the columns of a matrix that is
// multiplied by a row vector. The texture coordinate passes through unchanged.
const char* const kVertexSource = R"(vs_2_0
dcl_position v0
dcl_texcoord v1
dp4 oPos.x, v0, c0
dp4 oPos.y, v0, c1
dp4 oPos.z, v0, c2
dp4 oPos.w, v0, c3
mov oT0, v1
)";

// The tint is read from c3, not c0, so a table that ignored a constant's register index would give
// a wrong colour.
const char* const kPixelSource = R"(ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
mul r0, r0, c3
mov oC0, r0
)";

TEST_F(GlShaderTest, AssembledProgramPairDrawsWithConstantsSetByName) {
    // The symbol entry tells the constant table that mWVP starts at register 0 and fills four
    // registers as a 4 x 4 matrix stored by columns.
    const auto vsCode = Assemble(kVertexSource, {{"mWVP", MOJOSHADER_SYMREGSET_FLOAT4, 0, 4, MOJOSHADER_SYMCLASS_MATRIX_COLUMNS,
                                                  MOJOSHADER_SYMTYPE_FLOAT, 4, 4, 1}});
    // One register, number 3, matching the c3 that the pixel program multiplies by.
    const auto psCode = Assemble(kPixelSource, {{"cTint", MOJOSHADER_SYMREGSET_FLOAT4, 3, 1, MOJOSHADER_SYMCLASS_VECTOR,
                                                 MOJOSHADER_SYMTYPE_FLOAT, 1, 4, 1}});
    ASSERT_FALSE(vsCode.empty());
    ASSERT_FALSE(psCode.empty());
    IVertexShader* vs = nullptr;
    IPixelShader* ps = nullptr;
    ASSERT_EQ(device->CreateVertexShader(vsCode.data(), vsCode.size(), &vs), D3D_OK);
    ASSERT_EQ(device->CreatePixelShader(psCode.data(), psCode.size(), &ps), D3D_OK);
    IConstantTable* vsTable = nullptr;
    IConstantTable* psTable = nullptr;
    ASSERT_EQ(GetShaderConstantTable(vsCode.data(), vsCode.size(), &vsTable), D3D_OK);
    ASSERT_EQ(GetShaderConstantTable(psCode.data(), psCode.size(), &psTable), D3D_OK);

    // Unit-square positions to pixel edges 15.5 and 47.5 of the 64 x 64 target (x right, y down).
    Matrix wvp;
    // Entries not set here keep the defaults of Matrix, and the mapping needs those to be
    // identity. For x = 0, clip x is -0.515625 and (1 - 0.515625) * 32 = 15.5; for x = 1 it is
    // 0.484375, giving 47.5. Negating y makes it grow downwards, with the same two edges.
    wvp.m[1][1] = -1.0f;
    wvp.m[3][0] = -0.515625f;
    wvp.m[3][1] = 0.515625f;
    ASSERT_EQ(vsTable->SetMatrix(device, vsTable->GetConstantByName(0, "mWVP"), &wvp), D3D_OK);
    const Vector4 tint{1.0f, 0.5f, 0.25f, 1.0f};
    ASSERT_EQ(psTable->SetVector(device, psTable->GetConstantByName(0, "cTint"), &tint), D3D_OK);

    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    texture->LockRect(0, &locked, nullptr, 0);
    const uint32_t grey = 0xFF808080;
    std::memcpy(locked.bits, &grey, 4);
    texture->UnlockRect(0);

    // The position has three floats and its w is filled in as 1, which the translation in the
    // matrix needs. Three plus two floats make the 20-byte stride used below.
    const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT3, 0, DECLUSAGE_POSITION, 0},
                                      {0, 12, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0}, DeclEnd()};
    IVertexDeclaration* shaderDeclaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &shaderDeclaration), D3D_OK);
    IVertexBuffer* square = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(4 * 20, 0, 0, POOL_MANAGED, &square), D3D_OK);
    float* v = nullptr;
    square->Lock(0, 0, reinterpret_cast<void**>(&v), 0);
    // Four vertices of x, y, z, u, v in the corner order of the fixture's quads, so its first six
    // indices fit them.
    const float corners[20] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    std::memcpy(v, corners, sizeof(corners));
    square->Unlock();

    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetRenderState(RS_CULLMODE, CULL_NONE);
    device->SetVertexDeclaration(shaderDeclaration);
    device->SetStreamSource(0, square, 0, 20);
    device->SetIndices(indices);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    device->SetTexture(0, texture);
    ASSERT_EQ(device->DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    device->EndScene();

    const auto pixels = ReadPixels();
    const uint32_t expected = Pixel(pixels, 16, 16);
    // The grey 0x80 times the tint 1, 0.5 and 0.25 gives 0x80, 0x40 and 0x20; one step of rounding
    // is allowed.
    EXPECT_NEAR(static_cast<int>((expected >> 16) & 0xFF), 0x80, 1);
    EXPECT_NEAR(static_cast<int>((expected >> 8) & 0xFF), 0x40, 1);
    EXPECT_NEAR(static_cast<int>(expected & 0xFF), 0x20, 1);
    EXPECT_EQ(Pixel(pixels, 47, 47), expected);
    // Edges at 15.5 and 47.5 cover pixels 16 to 47, so 15 and 48 must stay black on both axes.
    EXPECT_EQ(Pixel(pixels, 15, 16), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 16, 15), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 48, 47), 0xFF000000u);
    EXPECT_EQ(Pixel(pixels, 47, 48), 0xFF000000u);

    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    square->Release();
    shaderDeclaration->Release();
    texture->Release();
    vsTable->Release();
    psTable->Release();
    vs->Release();
    ps->Release();
}

TEST_F(GlShaderTest, ShaderModel3PairLinksThroughItsOutputs) {
    // Model 3 outputs are plain o registers that get their meaning from dcl lines, so the two
    // stages are matched by usage: texcoord in o1 feeds texcoord in the pixel program's v0.
    const auto vsCode = Assemble("vs_3_0\ndcl_position v0\ndcl_texcoord v1\ndcl_position o0\ndcl_texcoord o1\n"
                                 "dp4 o0.x, v0, c0\ndp4 o0.y, v0, c1\ndp4 o0.z, v0, c2\ndp4 o0.w, v0, c3\nmov o1, v1\n");
    auto psCode = Assemble("ps_3_0\ndcl_texcoord v0.xy\nmov r0, c0\nmul r0.xy, r0, v0\nmov oC0, r0\n");
    ASSERT_FALSE(vsCode.empty());
    ASSERT_FALSE(psCode.empty());
    // The test assembler leaves the usage of a pixel input declaration at 0; compilers write it.
    for (size_t at = 4; at + 8 <= psCode.size(); at += 4) {
        uint32_t token;
        std::memcpy(&token, &psCode[at], 4);
        // The opcode 0x1F marks a declaration, and the token after it holds the usage in its low
        // five bits. The scan starts past the version token, and the loop bound keeps both tokens
        // inside the code.
        if ((token & 0xFFFF) != 0x1F) continue;
        uint32_t usage;
        std::memcpy(&usage, &psCode[at + 4], 4);
        usage = (usage & ~0x1Fu) | DECLUSAGE_TEXCOORD;
        std::memcpy(&psCode[at + 4], &usage, 4);
        // The pixel program declares a single input, so the first match is the one to patch.
        break;
    }
    IVertexShader* vs = nullptr;
    IPixelShader* ps = nullptr;
    ASSERT_EQ(device->CreateVertexShader(vsCode.data(), vsCode.size(), &vs), D3D_OK);
    ASSERT_EQ(device->CreatePixelShader(psCode.data(), psCode.size(), &ps), D3D_OK);
    // Pre-transformed screen positions through a matrix that maps pixels to clip space.
    const float toClip[16] = {2.0f / kWidth, 0, 0, -1, 0, -2.0f / kHeight, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    // Each group of four floats fills one register for a dp4. At pixel 16, x becomes 16 / 32 - 1 =
    // -0.5 and y becomes 1 - 16 / 32 = 0.5.
    device->SetVertexShaderConstantF(0, toClip, 4);
    const float colour[4] = {1, 1, 0, 1};
    device->SetPixelShaderConstantF(0, colour, 1);
    // Reads the fixture's Vertex but skips the colour at offset 16. Using POSITION and not
    // POSITIONT sends the vertices through the vertex shader, with rhw, which is 1, serving as w.
    const VertexElement elements[] = {{0, 0, DECLTYPE_FLOAT4, 0, DECLUSAGE_POSITION, 0},
                                      {0, 20, DECLTYPE_FLOAT2, 0, DECLUSAGE_TEXCOORD, 0}, DeclEnd()};
    IVertexDeclaration* shaderDeclaration = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &shaderDeclaration), D3D_OK);
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    // The declaration goes in as an argument because DrawQuad binds the fixture's own one first.
    DrawQuad(0, 0, 16, 16, 0xFFFFFFFF, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, shaderDeclaration);  // texcoords all (0.5, 1)
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetVertexDeclaration(nullptr);
    device->EndScene();
    const uint32_t pixel = Pixel(ReadPixels(), 8, 8);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x80, 1);  // red: 1 x 0.5
    EXPECT_EQ((pixel >> 8) & 0xFF, 0xFFu);                          // green: 1 x 1
    shaderDeclaration->Release();
    vs->Release();
    ps->Release();
}

TEST_F(GlShaderTest, ShaderModel1PixelProgramRunsBehindTheFixedVertexStage) {
    // The 2-D batch's texture mode 5: pre-transformed quads, a pixel program of its own.
    const auto psCode = Assemble("ps_1_1\ndef c0, 0.0, 1.0, 0.0, 1.0\ntex t0\nmul r0, t0, c0\n");
    ASSERT_FALSE(psCode.empty());
    IPixelShader* ps = nullptr;
    ASSERT_EQ(device->CreatePixelShader(psCode.data(), psCode.size(), &ps), D3D_OK);
    ITexture* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture), D3D_OK);
    LockedRect locked;
    texture->LockRect(0, &locked, nullptr, 0);
    const uint32_t texel = 0xFFFFFFFF;
    std::memcpy(locked.bits, &texel, 4);
    texture->UnlockRect(0);
    device->BeginScene();
    device->Clear(0, nullptr, CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetPixelShader(ps);
    device->SetTexture(0, texture);
    // No vertex shader is bound, so the fixture's pre-transformed declaration takes the fixed path
    // while the pixel program does the colouring.
    DrawQuad(8, 8, 16, 16, 0xFFFFFFFF);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->EndScene();
    const auto pixels = ReadPixels();
    EXPECT_EQ(Pixel(pixels, 12, 12), 0xFF00FF00u);
    // One pixel left of the quad, still the clear colour.
    EXPECT_EQ(Pixel(pixels, 7, 12), 0xFF000000u);
    texture->Release();
    ps->Release();
}

TEST_F(GlShaderTest, BytecodeThatDoesNotParseIsRefused) {
    const auto psCode = Assemble(kPixelSource);
    ASSERT_FALSE(psCode.empty());
    // Twelve bytes are three 32-bit tokens, the version and two more, so the program breaks off
    // before its end token.
    std::vector<uint8_t> truncated(psCode.begin(), psCode.begin() + 12);
    std::vector<uint8_t> garbage(64, 0xA5);
    // Starts as a non-null value so that the check for null proves the failed call cleared it.
    IPixelShader* ps = reinterpret_cast<IPixelShader*>(1);
    EXPECT_EQ(device->CreatePixelShader(truncated.data(), truncated.size(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(ps, nullptr);
    // The 64 bytes form whole tokens, so the refusal has to come from their content.
    EXPECT_EQ(device->CreatePixelShader(garbage.data(), garbage.size(), &ps), D3DERR_INVALIDCALL);
    IVertexShader* vs = nullptr;
    // This bytecode is complete and valid as a pixel program; only its kind is wrong for the call.
    EXPECT_EQ(device->CreateVertexShader(psCode.data(), psCode.size(), &vs), D3DERR_INVALIDCALL);  // wrong kind
    IConstantTable* table = nullptr;
    EXPECT_EQ(GetShaderConstantTable(garbage.data(), garbage.size(), &table), D3DXERR_INVALIDDATA);
    EXPECT_EQ(table, nullptr);
}

}  // namespace
}  // namespace platform::gfx::testing
