// The layout shader from assets/ drawn through the engine's graphics device on OpenGL (headless on Mesa):
// a textured, coloured quad placed by mL2W and mW2P, coloured by the pane's colour pair, its vertex colour
// and the material alpha, read back pixel by pixel.
#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9HLShader.h"
#include "engine/gfx/CDX9Surface.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/shader/CShader.h"
#include "engine/gfx/CDX9VertexDeclaration.h"
#include "engine/gfx/CDX9VertexStream.h"
#include "engine/shader/CShaderConstantBinding.h"
#include "engine/shader/CShaderDeviceTarget.h"
#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterDeclaration.h"
#include "engine/shader/CShaderProgramConstants.h"
#include "engine/shader/CShaderStateManager.h"
#include "platform/gfx/IDevice.h"
#include "platform/window/VideoSubsystem.h"
#include "platform/window/Window.h"
#include "support/GlEngineDeviceTest.h"
#include "tools/lib/LayoutShaderBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace plume;
namespace gfx = platform::gfx;

// Renders a small textured quad into a 64 x 64 back buffer and compares pixels with colours worked
// out by hand. The first test wires the parts itself: it takes the programs out of the shader
// file, creates the state manager, the parameter table and the constant bindings, and commits the
// constants before each draw. The second gets the same picture from a CShader, which makes its
// selections and uploads when CommitChanges is called. In both, all state must be set before the
// commit, the commit must come before the draw, and pixels are read after EndScene.
constexpr int kDrawSize = 64;

// The memory layout is shared with two other places: the element offsets 0, 12, 20, 28 and 36 in
// the vertex declarations and the stride of 40 given to SetVertexStream. A change here has to be
// made there as well.
struct LayoutVertex {
    float position[3];
    float uv[3][2];
    uint8_t colour[4];  // R, G, B, A
};
// 12 bytes of position, 3 x 8 of texture coordinates and 4 of colour make 40, without padding.
static_assert(sizeof(LayoutVertex) == 40);

std::string AssetFolder() {
    return (std::filesystem::path(KV_SOURCE_DIR) / "assets" / "shaders").string();
}

// The base class supplies the engine system, the device and ReadBackBuffer. The camera scale of
// 1/32 and the expected pixel positions assume this 64 x 64 size.
class LayoutShaderDrawTest : public test_support::GlEngineDeviceTest<kDrawSize, kDrawSize> {};

// The pixel is laid out as 0xAARRGGBB and its alpha is not checked. A difference of 2 per channel
// is allowed because halves do not fall on whole steps: 0.5 x 255 = 127.5 may be stored as 127 or
// 128. The channels are cast to int first, since an unsigned difference below zero would wrap to a
// huge number.
void ExpectColour(uint32_t pixel, int r, int g, int b, const char* where) {
    EXPECT_LE(std::abs(static_cast<int>((pixel >> 16) & 0xFF) - r), 2) << where << std::hex << " " << pixel;
    EXPECT_LE(std::abs(static_cast<int>((pixel >> 8) & 0xFF) - g), 2) << where << std::hex << " " << pixel;
    EXPECT_LE(std::abs(static_cast<int>(pixel & 0xFF) - b), 2) << where << std::hex << " " << pixel;
}

TEST_F(LayoutShaderDrawTest, TexturedColouredQuadHasTheExpectedPixels) {
    IMemoryAllocator* allocator = system.allocator();
    const auto bytes = kvtools::WriteShaderFile(
        kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(AssetFolder())));
    CShaderFile* file = CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), allocator,
                                                    allocator);
    ASSERT_NE(file, nullptr);

    // One texture layer: selector E record 1 gives the technique.
    S_SHADER_SELECTOR_E key{};
    key.n = 1;
    bool exact = false;
    const int32_t e = file->SearchSelectorE(key, &exact);
    ASSERT_EQ(e, 1);
    // The fifth index is selector E; the other selectors stay at their record 0. The entry then
    // gives the program numbers for both stages.
    const S_SHADER_TECHNIQUE_ENTRY* entry = file->TechniqueEntry(0, 0, 0, 0, static_cast<uint32_t>(e), 0, 0);
    ASSERT_NE(entry, nullptr);
    uint32_t size = 0;
    // The first argument picks the stage, false for vertex and true for pixel programs. The size
    // is written through the pointer and belongs to the program just fetched, so each shader is
    // created before the next fetch overwrites it.
    const uint8_t* code = file->ProgramBytes(false, static_cast<uint32_t>(entry->vertexShader), &size);
    ASSERT_NE(code, nullptr);
    CDX9HLVertexShader* vertexShader = device->CreateVertexShader(code, size);
    code = file->ProgramBytes(true, static_cast<uint32_t>(entry->pixelShader), &size);
    ASSERT_NE(code, nullptr);
    CDX9HLPixelShader* pixelShader = device->CreatePixelShader(code, size);
    ASSERT_NE(vertexShader, nullptr);
    ASSERT_NE(pixelShader, nullptr);
    CShaderProgramConstants vertexConstants(vertexShader);
    CShaderProgramConstants pixelConstants(pixelShader);

    CShaderDeviceTarget target(device);
    CShaderStateManager* manager = CShaderStateManager::Create(&target, allocator);
    ASSERT_NE(manager, nullptr);

    // The layout parameter table the file declares.
    ASSERT_TRUE(CShaderParameterDeclaration::IsParameterTable(*file, 0));
    // Measure comes before Build because the table is constructed in memory that the caller
    // provides.
    const uint32_t tableBytes = CShaderParameterDeclaration::Measure(*file, 0);
    ASSERT_GT(tableBytes, 0u);
    // Elements of max_align_t give the storage an alignment that suits any ordinary type. The
    // division rounds down and the + 1 makes up for it: with elements of 16 bytes, a table of 40
    // bytes gets 2 + 1 = 3 elements, or 48 bytes.
    std::vector<std::max_align_t> tableStorage(tableBytes / sizeof(std::max_align_t) + 1);
    CShaderParameterTable* parameters = CShaderParameterDeclaration::Build(tableStorage.data(), *file, 0);
    ASSERT_NE(parameters, nullptr);
    EXPECT_STREQ(parameters->ParameterName(5), "cColA");

    // Constant bindings: the manager's groups and shared parameters, then the layout table.
    CShaderConstantBinding* vertexBinding = CShaderConstantBinding::Create(
        manager->CountVertexRegisters(*file) + parameters->VertexSlotCount(), &vertexConstants, allocator);
    // The capacity is the registers of the manager's groups plus the slots of the layout table,
    // since both are entered into the same binding below.
    CShaderConstantBinding* pixelBinding = CShaderConstantBinding::Create(
        manager->CountPixelRegisters(*file) + parameters->PixelSlotCount(), &pixelConstants, allocator);
    ASSERT_NE(vertexBinding, nullptr);
    ASSERT_NE(pixelBinding, nullptr);
    // Returns the first free entry after the manager's own, or a negative number on failure. The
    // layout table is filled in from there; starting at 0 would overwrite the group entries.
    const int32_t vertexNext = manager->BindGroupsToVertexBinding(vertexBinding, *file);
    const int32_t pixelNext = manager->BindGroupsToPixelBinding(pixelBinding, *file);
    ASSERT_GE(vertexNext, 0);
    ASSERT_GE(pixelNext, 0);
    // The mask has all 64 bits set, so no parameter is left out.
    vertexBinding->FillVertexEntries(*parameters, static_cast<uint32_t>(vertexNext), ~0ull);
    pixelBinding->FillPixelEntries(*parameters, static_cast<uint32_t>(pixelNext), ~0ull);
    CShaderParameterTable* shared[4] = {parameters, nullptr, nullptr, nullptr};
    // The tables must be current before they are bound: the two calls below take no table argument
    // and rely on what is set here.
    manager->SetCurrentTables(nullptr, shared, file->GetSharedMask());
    manager->BindTablesToVertexBinding(vertexBinding, true);
    manager->BindTablesToPixelBinding(pixelBinding, true);
    // No CShader is involved in this test, so the target has to be told by hand which programs the
    // constants are meant for.
    target.SetBoundPrograms(vertexShader, pixelShader);

    // Screen camera for 64 x 64: one unit per pixel, origin at the centre, y up.
    S_CAMERA camera{};
    camera.nearPlane = 0.0f;
    camera.farPlane = 1.0f;
    // A scale of 1/32 takes 32 units to the edge of clip space, which is half of the 64 pixels.
    const float screen[16] = {1.0f / 32, 0, 0, 0, 0, 1.0f / 32, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(camera.viewProjection, screen, sizeof(screen));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(camera.viewWithRoll, identity, sizeof(identity));
    S_SHADER_VIEW_CONTEXT context{};
    context.ambient[0] = context.ambient[1] = context.ambient[2] = context.ambient[3] = 1.0f;
    context.camera = &camera;
    manager->SetViewContext(&context);

    // A 32 x 32 quad moved by (4, -4): pixels 20 to 51 in both directions.
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -4, 0, 1};
    // The translation sits in elements 12 and 13. In x the quad runs from -16 + 4 = -12 to 20,
    // which is column 32 - 12 = 20 up to, but not including, 52. In y it runs from -20 to 12, and
    // as y points up, the top row is 32 - 12 = 20.
    manager->SetLocalToWorld(0, world);
    // One matrix takes up three elements of mL2W, hence the count of 3.
    manager->Group(SHADER_GROUP_TRANSFORMS)->MarkDirtyRange(PARAM_mL2W, 0, 3);
    const float opaque[4] = {1, 1, 1, 1};
    manager->Group(SHADER_GROUP_MATERIAL)->SetFloat4(PARAM_cDiff, opaque);
    const float colourA[4] = {0, 0, 1, 1};  // blue where the texture is black
    const float colourB[4] = {1, 1, 1, 1};  // white where it is white
    // Parameter 5 is cColA, as checked by name above. The pair is stored in reverse, with the
    // colour for white at the lower index 4.
    parameters->SetFloat4(5, colourA);
    parameters->SetFloat4(4, colourB);

    // A single texel gives every texture coordinate the same colour, so filtering cannot affect
    // the expected values.
    CDX9Texture* texture = device->CreateTexture(1, 1, 1, 1, 0);
    ASSERT_NE(texture, nullptr);
    void* bits = nullptr;
    ASSERT_GT(texture->Lock(&bits, 0, 1), 0);
    const uint32_t orange = 0xFFFF8000;  // A8R8G8B8: red 1, green 0.5, blue 0
    std::memcpy(bits, &orange, 4);
    texture->Unlock(0);
    texture->SetSamplerModes(0, 0, 0);

    const uint8_t vertexColour[4] = {255, 255, 128, 255};  // blue halved
    LayoutVertex vertices[4] = {};
    // The order is bottom left, top left, bottom right, top right, which makes two triangles that
    // share the diagonal.
    const float corners[4][2] = {{-16, -16}, {-16, 16}, {16, -16}, {16, 16}};  // strip order of a pane quad
    for (int i = 0; i < 4; ++i) {
        vertices[i].position[0] = corners[i][0];
        vertices[i].position[1] = corners[i][1];
        // All three coordinate sets are filled, so the result doesn't depend on which set the
        // program samples with.
        for (auto& uv : vertices[i].uv)
            uv[0] = uv[1] = 0.5f;
        std::memcpy(vertices[i].colour, vertexColour, 4);
    }
    const uint32_t indices[4] = {0, 1, 2, 3};
    CDX9VertexStream* vertexStream = device->CreateVertexStream({vertices, sizeof(vertices), 0});
    CDX9IndexStream* indexStream = device->CreateIndexStream({indices, sizeof(indices), 2, 0});
    // The second number in each element is the byte offset in LayoutVertex: position, three
    // coordinate sets, colour.
    const S_DX9_VERTEX_ELEMENT elements[5] = {{0, 0, 2, 0, 0, 0},  {0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 1},
                                              {0, 28, 1, 0, 5, 2}, {0, 36, 13, 0, 10, 0}};
    CDX9VertexDeclaration* declaration = device->CreateVertexDeclaration(elements, 5);
    ASSERT_NE(vertexStream, nullptr);
    ASSERT_NE(indexStream, nullptr);
    ASSERT_NE(declaration, nullptr);

    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    // Depth, blending, alpha test and culling are all off, so the pixels read back are the plain
    // output of the pixel program.
    device->SetDepthTest(false);
    device->SetAlphaBlendEnable(false);
    device->SetAlphaTestEnable(false);
    device->SetCullMode(gfx::CULL_NONE);
    device->SetVertexShader(vertexShader);
    device->SetPixelShader(pixelShader);
    device->SetTexture(0, &texture->Binding());
    device->SetVertexStream(0, vertexStream, 40, 0);
    device->SetIndexStream(indexStream);
    device->SetVertexDeclaration(declaration);
    // Uploads what was set on the groups and the layout table since they were created. A value
    // changed after this call would miss the draw below.
    manager->CommitConstants();
    device->DrawIndexed(4, 0, 4, 0, 4);
    device->EndScene();

    const std::vector<uint32_t> pixels = ReadBackBuffer();
    // Rows are stored from the top down, one after the other, without a gap.
    auto at = [&](int x, int y) { return pixels[y * kDrawSize + x]; };
    // (A + (B - A) x texel) x vertex colour x cDiff = (1, 0.5, 1) x (1, 1, 0.5) = (1, 0.5, 0.5).
    for (const auto& [x, y] : {std::pair{21, 21}, std::pair{50, 21}, std::pair{21, 50}, std::pair{50, 50},
                               std::pair{35, 35}})
        ExpectColour(at(x, y), 255, 128, 128, "inside");
    // The points inside lie one pixel within the quad's edges at 20 and 51, and these lie two
    // pixels beyond them, so edge rounding can't decide the result.
    for (const auto& [x, y] : {std::pair{18, 35}, std::pair{53, 35}, std::pair{35, 18}, std::pair{35, 53}})
        EXPECT_EQ(at(x, y) & 0xFFFFFF, 0u) << "outside " << x << "," << y;

    // Half the pane alpha, blended over black: the same colour at half strength.
    const float half[4] = {1, 1, 1, 0.5f};
    // Only the group value changes here. It reaches the program with the second CommitConstants.
    manager->Group(SHADER_GROUP_MATERIAL)->SetFloat4(PARAM_cDiff, half);
    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    device->SetAlphaBlendEnable(true);
    device->SetBlendState(DX9_BLEND_ALPHA);
    // EndScene unbinds every texture stage, so each scene binds the textures it draws with.
    device->SetTexture(0, &texture->Binding());
    manager->CommitConstants();
    // The programs, streams, declaration and the depth, cull and alpha test states still hold from
    // the first scene.
    device->DrawIndexed(4, 0, 4, 0, 4);
    device->EndScene();
    // Half of 255 is 127.5 and half of 128 is 64. The background is black and adds nothing.
    ExpectColour(ReadBackBuffer()[35 * kDrawSize + 35], 128, 64, 64, "half alpha");

    // Everything is unbound before it is released, so the device isn't left pointing at objects
    // that no longer exist.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
    device->SetVertexDeclaration(nullptr);
    // The context, its camera and the parameter storage are locals of this test, so the manager
    // has to let go of them before they end.
    manager->SetViewContext(nullptr);
    manager->ClearCurrentTables();
    // A result of 0 shows that the bindings and the tables kept no reference to the manager.
    EXPECT_EQ(manager->Release(), 0);
    vertexBinding->Destroy();
    pixelBinding->Destroy();
    // The storage vector frees the memory only at the end of the test, after the table has been
    // released.
    parameters->Release();
    declaration->Release();
    vertexStream->Release();
    indexStream->Release();
    texture->Release();
    vertexShader->Release();
    pixelShader->Release();
    file->Release();
}

// The renderer's path: the shader instance picks the one-layer technique from the texture layers, maps the
// layer onto stage 0 from the texture context, sets the blend constants and the colour pair, and uploads.
TEST_F(LayoutShaderDrawTest, ShaderInstanceDrawsTheQuadThroughItsSelections) {
    IMemoryAllocator* allocator = system.allocator();
    const auto bytes = kvtools::WriteShaderFile(
        kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(AssetFolder())));
    CShaderFile* file = CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), allocator,
                                                    allocator);
    ASSERT_NE(file, nullptr);
    const uint32_t tableBytes = CShaderParameterDeclaration::Measure(*file, 0);
    ASSERT_GT(tableBytes, 0u);
    // The storage is declared ahead of the shader that will use the table in it, and the shader is
    // released within the same scope.
    std::vector<std::max_align_t> tableStorage(tableBytes / sizeof(std::max_align_t) + 1);
    CShaderParameterTable* parameters = CShaderParameterDeclaration::Build(tableStorage.data(), *file, 0);
    ASSERT_NE(parameters, nullptr);

    CShader* shader = CShader::Create(allocator);
    ASSERT_NE(shader, nullptr);
    // The layout table is handed over as the only shared table. There is no table of the shader's
    // own, which is why plain handles such as 5 and 4 reach the shared one below.
    ASSERT_TRUE(shader->Initialize(device, allocator, file, nullptr, nullptr, 1, &parameters, nullptr, nullptr));
    ASSERT_TRUE(shader->CreatePassShaders());
    EXPECT_FALSE(file->HasBytecode());  // released once every pass program exists
    // Borrowed from the shader: it is not released here, and it must not be used once the shader
    // is gone.
    CShaderStateManager* manager = shader->StateManager();

    S_CAMERA camera{};
    camera.farPlane = 1.0f;
    const float screen[16] = {1.0f / 32, 0, 0, 0, 0, 1.0f / 32, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(camera.viewProjection, screen, sizeof(screen));
    S_SHADER_VIEW_CONTEXT context{};
    context.camera = &camera;
    manager->SetViewContext(&context);

    CDX9Texture* texture = device->CreateTexture(1, 1, 1, 1, 0);
    ASSERT_NE(texture, nullptr);
    void* bits = nullptr;
    ASSERT_GT(texture->Lock(&bits, 0, 1), 0);
    const uint32_t orange = 0xFFFF8000;
    std::memcpy(bits, &orange, 4);
    texture->Unlock(0);
    texture->SetSamplerModes(0, 0, 0);
    CDX9TexContext* textures = device->CreateTexContext(16, 16, 0);
    ASSERT_NE(textures, nullptr);
    // Slot 3 of the context, not stage 3. The layer entry below names this slot, and the shader
    // works out the stage.
    textures->SetSlot(3, &texture->Binding());

    LayoutVertex vertices[4] = {};
    const float corners[4][2] = {{-16, -16}, {-16, 16}, {16, -16}, {16, 16}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].position[0] = corners[i][0];
        vertices[i].position[1] = corners[i][1];
        for (auto& uv : vertices[i].uv)
            uv[0] = uv[1] = 0.5f;
        const uint8_t colour[4] = {255, 255, 128, 255};
        std::memcpy(vertices[i].colour, colour, 4);
    }
    const uint32_t indices[4] = {0, 1, 2, 3};
    CDX9VertexStream* vertexStream = device->CreateVertexStream({vertices, sizeof(vertices), 0});
    CDX9IndexStream* indexStream = device->CreateIndexStream({indices, sizeof(indices), 2, 0});
    const S_DX9_VERTEX_ELEMENT elements[5] = {{0, 0, 2, 0, 0, 0},  {0, 12, 1, 0, 5, 0}, {0, 20, 1, 0, 5, 1},
                                              {0, 28, 1, 0, 5, 2}, {0, 36, 13, 0, 10, 0}};
    CDX9VertexDeclaration* declaration = device->CreateVertexDeclaration(elements, 5);
    ASSERT_NE(vertexStream, nullptr);
    ASSERT_NE(indexStream, nullptr);
    ASSERT_NE(declaration, nullptr);

    ASSERT_TRUE(device->BeginScene(15, 0xFF000000, 1.0f, 0));
    device->SetDepthTest(false);
    device->SetAlphaTestEnable(false);
    // Blending is a device state that the test sets itself, before the shader begins. The half
    // alpha in the blend constants has no visible effect without it.
    device->SetAlphaBlendEnable(true);
    device->SetBlendState(DX9_BLEND_ALPHA);
    device->SetCullMode(gfx::CULL_NONE);
    // Begin comes first and SelectPass second; the selections, parameters and layers set after
    // them are gathered until CommitChanges.
    ASSERT_TRUE(shader->Begin());
    ASSERT_TRUE(shader->SelectPass(0));
    device->SetVertexStream(0, vertexStream, 40, 0);
    device->SetIndexStream(indexStream);
    device->SetVertexDeclaration(declaration);
    // With all arguments 0, mL2W is set to the three elements of a single matrix, the same three
    // that are marked below.
    EXPECT_TRUE(shader->RequestSelectorC(0, 0, 0, 0));
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, -4, 0, 1};
    manager->SetLocalToWorld(0, world);
    manager->Group(SHADER_GROUP_TRANSFORMS)->MarkDirtyRange(PARAM_mL2W, 0, 3);
    const float alpha[4] = {1, 1, 1, 0.5f};
    const float* vectors[4] = {alpha, alpha, alpha, alpha};
    // With this combine word the first vector goes to cDiff with its alpha intact, so the 0.5
    // reaches the pixel program without a direct write to the material group.
    EXPECT_TRUE(shader->ApplyBlendMode(0x3313, vectors));
    const float colourA[4] = {0, 0, 1, 1};
    const float colourB[4] = {1, 1, 1, 1};
    // Handle 5 has no table bits, so it falls to shared table 0 and sets cColA there.
    EXPECT_TRUE(shader->SetParameter(5, SHADER_PARAM_FLOAT4, 1, colourA, nullptr));
    EXPECT_TRUE(shader->SetParameter(4, SHADER_PARAM_FLOAT4, 1, colourB, nullptr));
    S_SHADER_TEXTURE_LAYERS layers{};
    layers.entryCount = layers.layerCount = 1;
    layers.indexLayer = -1;
    layers.entries[0].slot = 1;  // with the index offset 2: slot 3
    EXPECT_TRUE(shader->SetTextureLayers(layers, textures, 2));
    // The single layer leads to E record 1, the one that the first test finds with
    // SearchSelectorE.
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_E), 1);
    ASSERT_TRUE(shader->CommitChanges());
    // Just one stage was filled from the texture context. The binding was made by the commit, so
    // the test does not call SetTexture itself.
    EXPECT_EQ(shader->FilledStageCount(), 1u);
    device->DrawIndexed(4, 0, 4, 0, 4);
    // Closes in reverse order: the pass, then the shader, then the scene.
    shader->EndPass();
    shader->End();
    device->EndScene();

    // (1, 0.5, 0.5) at half alpha over black.
    const std::vector<uint32_t> pixels = ReadBackBuffer();
    ExpectColour(pixels[35 * kDrawSize + 35], 128, 64, 64, "inside");
    ExpectColour(pixels[21 * kDrawSize + 50], 128, 64, 64, "corner");
    // Row 18 is two rows above the quad, so it keeps the black of the cleared buffer.
    EXPECT_EQ(pixels[18 * kDrawSize + 35] & 0xFFFFFF, 0u);

    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->SetVertexStream(0, nullptr, 0, 0);
    device->SetIndexStream(nullptr);
    device->SetVertexDeclaration(nullptr);
    // Must come before the shader is released, because the manager goes with it and the pointer is
    // dead afterwards.
    manager->SetViewContext(nullptr);
    EXPECT_EQ(shader->Release(), 0);
    // The shader held a reference to the table, so the count can reach 0 only after the shader has
    // been released.
    EXPECT_EQ(parameters->Release(), 0);
    textures->Release();
    declaration->Release();
    vertexStream->Release();
    indexStream->Release();
    texture->Release();
    file->Release();
    // The test never released the manager itself, so this confirms that the shader's release was
    // enough.
    EXPECT_EQ(CShaderStateManager::GetInstance(), nullptr);
}

}  // namespace
