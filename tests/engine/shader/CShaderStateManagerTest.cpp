/*
 * Checks the manager that gathers camera, light, fog and matrix state into parameter groups and
 * sends it to a shader target. Create hands out one counted instance, which the fixture makes and
 * releases around each test. State set through the view context and the setters lands in the
 * groups, bindings tell where each constant goes, and CommitConstants uploads what is dirty. Tests
 * that set a view context set it back to null while their local data is still alive. The matrix
 * helpers and the profile check need no manager and run as plain tests.
 */
#include "engine/shader/CShaderStateManager.h"

#include "engine/shader/CShaderConstantBinding.h"
#include "engine/shader/CShaderFile.h"
#include "ShaderConstantFakes.h"
#include "support/ScopedEngineSystem.h"
#include "tools/lib/ShaderFileSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace plume;
using shader_fakes::FakeConstantTable;
using shader_fakes::RecordingTarget;

constexpr float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager = CShaderStateManager::Create(&m_target, m_system.allocator());
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        if (m_manager != nullptr) {
            // A count other than 0 means the test kept a reference, and the instance would then
            // carry its state into the next test.
            EXPECT_EQ(m_manager->Release(), 0);
        }
        EXPECT_EQ(CShaderStateManager::GetInstance(), nullptr);
    }

    int32_t SharedInt(uint32_t index) {
        int32_t value;
        // The inline value holds the integer's own bits, so they are copied and not converted from
        // float.
        std::memcpy(&value, m_manager->Shared().Parameter(index).inlineValue, sizeof(value));
        return value;
    }
    // Returns a pointer into the table, so it shows later changes too. It fits only parameters
    // that keep their value inline.
    const float* Float4(uint32_t group, uint32_t index) {
        return reinterpret_cast<const float*>(m_manager->Group(group)->Parameter(index).inlineValue);
    }

    test_support::ScopedEngineSystem m_system;
    RecordingTarget m_target;
    CShaderStateManager* m_manager = nullptr;
};

TEST_F(StateManagerTest, SecondCreateReturnsTheSameObject) {
    // The allocator may be null here because nothing is created. The existing object comes back
    // with one more reference, which needs its own Release.
    CShaderStateManager* second = CShaderStateManager::Create(&m_target, nullptr);
    EXPECT_EQ(second, m_manager);
    EXPECT_EQ(m_manager->GetRefCount(), 2);
    EXPECT_EQ(second->Release(), 1);
    EXPECT_EQ(CShaderStateManager::GetInstance(), m_manager);
}

TEST_F(StateManagerTest, InitialValuesAndDefaultCamera) {
    const float* diffuse = Float4(SHADER_GROUP_MATERIAL, PARAM_cDiff);
    EXPECT_EQ(std::vector<float>(diffuse, diffuse + 4), (std::vector<float>{1, 1, 1, 1}));
    const float* source = Float4(SHADER_GROUP_MATERIAL, PARAM_vDiffSrc);
    EXPECT_EQ(std::vector<float>(source, source + 4), (std::vector<float>{0, 0, 1, 1}));
    // Default camera: near 0.01, far 1.
    const float* depth = Float4(SHADER_GROUP_CAMERA, PARAM_vCamD);
    // The range is 1 - 0.01 = 0.99. The first two values map distance to 0..1 as d * x + y: 0.01
    // gives 0 and 1 gives 1. The last two are the range and the near distance.
    EXPECT_NEAR(depth[0], 1.0f / 0.99f, 1e-5);
    EXPECT_NEAR(depth[1], -0.01f / 0.99f, 1e-6);
    EXPECT_NEAR(depth[2], 0.99f, 1e-6);
    EXPECT_NEAR(depth[3], 0.01f, 1e-7);
    EXPECT_EQ(m_manager->Shared().Parameter(SHARED_mL2WT).arrayLength, 4);
}

TEST_F(StateManagerTest, MainLightIsSentApartFromItsKind) {
    // Three lights of eight floats each, a direction and a colour.
    std::vector<float> directional(3 * 8, 0.5f);
    S_SHADER_VIEW_CONTEXT context{};
    context.lightCounts[SHADER_LIGHT_DIRECTIONAL] = 3;
    context.lights[SHADER_LIGHT_DIRECTIONAL] = directional.data();
    context.lightCounts[SHADER_LIGHT_HEMISPHERE] = 1;
    std::vector<float> hemisphere(12, 0.25f);
    context.lights[SHADER_LIGHT_HEMISPHERE] = hemisphere.data();
    m_manager->SetMainLightKind(1);
    m_manager->SetViewContext(&context);
    // With main light kind 1, one of the three directional lights is taken out of the count,
    // leaving 2, while the hemisphere count stays whole. The array below still holds all three
    // lights, so only the count shrinks.
    EXPECT_EQ(SharedInt(SHARED_nDirLit), 2);
    EXPECT_EQ(SharedInt(SHARED_nHemiLit), 1);
    EXPECT_EQ(m_manager->Group(SHADER_GROUP_LIGHTS)->Parameter(0).arrayLength, 6);  // 3 lights x 2 float4
    // Leaving kind 1 gives the directional count back its whole list.
    m_manager->SetMainLightKind(4);
    EXPECT_EQ(SharedInt(SHARED_nDirLit), 3);
    m_manager->SetViewContext(nullptr);
}

TEST_F(StateManagerTest, FogConstantsByTechnique) {
    S_SHADER_FOG fog{};
    fog.type = 1;
    fog.start = 10;
    fog.end = 30;
    // This is log2(0.05), about -4.32, the exponent at which a power of two falls to 0.05.
    const float a = std::log(0.05f) / std::log(2.0f);
    // With start 10 and end 30, technique 1 gives 1 at 10 and 0 at 30 from x * d + y, and
    // technique 4 gives the reverse. Technique 2 gives exponent 0 at the start and a at the end.
    // Technique 3 does the same over squared distance, where 800 is 900 - 100. Technique 5 equals
    // 1 except for w.
    const struct {
        uint32_t technique;
        uint32_t type;
        float x, y, w;
    } cases[] = {
        {1, 1, -0.05f, 1.5f, 0},
        {2, 2, a * 0.05f, -10 * a * 0.05f, 0},
        {3, 3, a / 800.0f, -100 * a / 800.0f, 0},
        {4, 1, 0.05f, -0.5f, 0},
        {5, 1, -0.05f, 1.5f, 1},
        {1, 0, -0.05f, 1.0f, 0},  // fog off: linear gives y = 1
    };
    for (const auto& c : cases) {
        fog.type = c.type;
        // The technique is set first so that it is in force when SetFog works out the constants.
        m_manager->SetFogTechnique(c.technique, 0);
        m_manager->SetFog(fog);
        const float* value = Float4(SHADER_GROUP_LIGHTING, PARAM_fog);
        EXPECT_NEAR(value[0], c.x, 1e-6) << c.technique;
        EXPECT_NEAR(value[1], c.y, 1e-5) << c.technique;
        EXPECT_EQ(value[3], c.w) << c.technique;
    }
}

TEST(ShaderMatrices, InvertUpper3x3LeavesSingularInputAlone) {
    // Scales 2, 4 and 8 must become their reciprocals, and the translation 5, 6, 7 must be dropped
    // from the result.
    const float scale[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 5, 6, 7, 1};
    float out[16];
    InvertUpper3x3(out, scale);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;

    // The inverse of a rotation is its transpose. Unlike the diagonal case above, this one shows
    // rows and columns being mixed up.
    const float rotation[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    InvertUpper3x3(out, rotation);
    const float transposed[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(out[i], transposed[i]) << i;

    float untouched[16];
    std::memcpy(untouched, IDENTITY, sizeof(untouched));
    // The second row is twice the first, so the determinant is 0 and the output is not written. A
    // caller must therefore fill the output beforehand if it means to use it regardless.
    const float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    InvertUpper3x3(untouched, singular);
    EXPECT_EQ(std::memcmp(untouched, IDENTITY, sizeof(IDENTITY)), 0);
}

TEST(ShaderMatrices, PerspectiveDepthRanges) {
    float m[16];
    CreatePerspectiveMatrixRH(m, 1.5707964f, 2.0f, 1.0f, 11.0f, 2, 1.0f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6);    // 1 / tan(pi / 4)
    EXPECT_NEAR(m[0], 0.5f, 1e-6);
    // Mode 2 gives far / (near - far) and near * far / (near - far), equal here only because near
    // is 1. Depth after the divide runs from 0 at the near plane to 1 at the far plane.
    EXPECT_FLOAT_EQ(m[10], 11.0f / -10.0f);
    EXPECT_FLOAT_EQ(m[14], 11.0f / -10.0f);
    // Puts the negated view z into w, as a right-handed view looking down -z needs.
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[15], 0.0f);
    CreatePerspectiveMatrixRH(m, 1.5707964f, 2.0f, 1.0f, 11.0f, 0, 2.0f);
    // The last argument divides the vertical scale, so 2 turns 1 into 0.5.
    EXPECT_NEAR(m[5], 0.5f, 1e-6);
    // Mode 0 gives (near + far) / (near - far) and 2 * near * far / (near - far), so depth runs
    // from -1 to 1.
    EXPECT_FLOAT_EQ(m[10], 12.0f / -10.0f);
    EXPECT_FLOAT_EQ(m[14], 22.0f / -10.0f);
}

TEST(ShaderProfiles, EachProfileNeedsItsShaderVersion) {
    // The versions use the Direct3D form, so 0xFFFE0200 is vertex shader 2.0 and 0xFFFF0104 is
    // pixel shader 1.4.
    const S_SHADER_CAPS sm2{0xFFFE0200, 0xFFFF0200, false, false};
    const S_SHADER_CAPS sm2x{0xFFFE0200, 0xFFFF0200, true, true};
    const S_SHADER_CAPS sm14{0xFFFE0101, 0xFFFF0104, false, false};
    const S_SHADER_CAPS sm3{0xFFFE0300, 0xFFFF0300, true, true};
    // Pixel profiles carry 65536 above their low number, so 65552 is 65536 + 16, and 0 asks
    // nothing of that side. Vertex profile 17 fails on plain 2.0 and passes once the two flags are
    // set. Vertex 2 and pixel 65540 fail even with 3.0, so a high version alone does not make a
    // number acceptable.
    const struct {
        const S_SHADER_CAPS& caps;
        uint32_t vertex, pixel;
        bool supported;
    } cases[] = {
        {sm2, 0, 0, true},        {sm2, 16, 65552, true},  {sm2, 17, 65552, false}, {sm2x, 17, 65553, true},
        {sm2, 32, 0, false},      {sm3, 47, 65583, true},  {sm14, 1, 65541, true},  {sm14, 16, 0, false},
        {sm14, 0, 65552, false},  {sm3, 2, 0, false},      {sm3, 0, 65540, false},  {sm2, 0, 65537, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CShaderStateManager::CheckShaderProfiles(c.caps, c.vertex, c.pixel), c.supported)
            << c.vertex << " " << c.pixel;
}

// The layout renderer's path: world matrix 0 of mL2W and the view-projection land in the registers the
// shader's constant table gives, and only what changed is sent again.
TEST_F(StateManagerTest, MatricesLandInTheRegistersOfTheConstantTable) {
    CShaderFile* file = nullptr;
    auto spec = kvtools::MinimalShaderSample();
    const auto bytes = kvtools::WriteShaderFile(spec);
    file = CShaderFile::ReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), m_system.allocator());
    ASSERT_NE(file, nullptr);

    // The first matrix array uses three registers from c0, and the second constant starts right
    // after them at c3.
    FakeConstantTable vertexShader{{{"mL2W", 1, 0x2000, 3}, {"mW2P", 2, 0x2003, 0}}};
    const uint32_t slots = m_manager->CountVertexRegisters(*file);
    // The count covers the vertex entries of the groups, 23 in all, and not just the two constants
    // this shader has. The binding must be created with this size, since the fill below uses every
    // one of them.
    EXPECT_EQ(slots, 5u + 7u + 9u + 2u);
    CShaderConstantBinding* binding = CShaderConstantBinding::Create(slots, &vertexShader, m_system.allocator());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(m_manager->BindGroupsToVertexBinding(binding, *file), static_cast<int32_t>(slots));
    EXPECT_EQ(binding->Entries()[0].handle, 1u);
    EXPECT_EQ(binding->Entries()[0].Elements(), 3);
    EXPECT_EQ(binding->Entries()[1].RegisterWord(), 0x2003);
    m_manager->BindTablesToVertexBinding(binding, true);

    // Registers only: the handles taken away.
    CShaderParameterTable& transforms = *m_manager->Group(SHADER_GROUP_TRANSFORMS);
    // Handle 0 sends the upload through registers, so the values can be read back from the
    // target's register file.
    transforms.Parameter(PARAM_mL2W).vertexHandle = 0;
    transforms.Parameter(PARAM_mW2P).vertexHandle = 0;

    S_CAMERA camera{};
    camera.nearPlane = 1;
    camera.farPlane = 2;
    // Distinct values from 1 to 16 make a missing transpose or a shifted register visible.
    for (int i = 0; i < 16; ++i)
        camera.viewProjection[i] = static_cast<float>(i + 1);
    std::memcpy(camera.viewWithRoll, IDENTITY, sizeof(IDENTITY));
    S_SHADER_VIEW_CONTEXT context{};
    context.camera = &camera;
    m_manager->SetViewContext(&context);
    const float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 200, 0, 1};
    m_manager->SetLocalToWorld(0, world);
    // One world matrix takes three float4, so the range covers elements 0 to 2.
    transforms.MarkDirtyRange(PARAM_mL2W, 0, 3);
    m_manager->CommitConstants();

    // mL2W element 0: the columns of the world matrix in c0-c2; mW2P transposed in c3-c6.
    EXPECT_EQ(m_target.vertexF[0], (std::vector<float>{1, 0, 0, 100}));
    EXPECT_EQ(m_target.vertexF[1], (std::vector<float>{0, 1, 0, 200}));
    EXPECT_EQ(m_target.vertexF[2], (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(m_target.vertexF[3], (std::vector<float>{1, 5, 9, 13}));
    EXPECT_EQ(m_target.vertexF[6], (std::vector<float>{4, 8, 12, 16}));
    m_target.Take();

    // A whole float4 array at once, cut to what the shader uses.
    std::vector<float> many(4 * 5, 7.0f);
    transforms.Parameter(PARAM_mL2W).vertexHandle = 1;
    // This goes to the target at once, with no CommitConstants in between. Five elements are
    // offered and three are sent, hence twelve sevens.
    m_manager->UploadVectorArray(transforms, PARAM_mL2W, 5, many.data());
    EXPECT_EQ(m_target.Take(), (std::vector<std::string>{"vs.SetVectorArray(1,7,7,7,7,7,7,7,7,7,7,7,7)"}));
    transforms.Parameter(PARAM_mL2W).vertexHandle = 0;

    m_manager->SetViewContext(&context);  // nothing changed
    m_manager->CommitConstants();
    EXPECT_TRUE(m_target.Take().empty());
    m_manager->SetLocalToWorld(0, IDENTITY);
    transforms.MarkDirtyRange(PARAM_mL2W, 0, 3);
    m_manager->CommitConstants();
    // Only the world matrix is sent, since the view-projection has not changed since the first
    // commit.
    EXPECT_EQ(m_target.Take(), (std::vector<std::string>{"vs.F(0,1,0,0,0,0,1,0,0,0,0,1,0)"}));

    m_manager->SetViewContext(nullptr);
    binding->Destroy();
    file->Release();
}

TEST_F(StateManagerTest, LightsArePackedByKindWithSecondaryListsAndFillers) {
    // Directional lights: direction, colour; point lights: position, colour, ambient, attenuation.
    const float directional[2 * 8] = {1, 0, 0, 0, 10, 10, 10, 1, 2, 0, 0, 0, 20, 20, 20, 1};
    const float secondary[8] = {3, 0, 0, 0, 30, 30, 30, 1};
    const float point[16] = {5, 5, 5, 1, 50, 50, 50, 1, 0.5f, 0.5f, 0.5f, 1, 1, 0.1f, 0.01f, 0};
    S_SHADER_VIEW_CONTEXT context{};
    context.lightCounts[SHADER_LIGHT_DIRECTIONAL] = 2;
    context.lights[SHADER_LIGHT_DIRECTIONAL] = directional;
    context.lightCounts[SHADER_LIGHT_POINT] = 1;
    context.lights[SHADER_LIGHT_POINT] = point;
    m_manager->SetViewContext(&context);
    // The secondary light should follow the two primary ones of its kind in the packed arrays.
    m_manager->SetSecondaryLights(SHADER_LIGHT_DIRECTIONAL, secondary, 1);

    // A shader that reads litDir and litCol.
    FakeConstantTable vertexShader{{{"litDir", 1, 0x2000, 24}, {"litCol", 2, 0x2020, 32}}};
    CShaderConstantBinding* binding = CShaderConstantBinding::Create(64, &vertexShader, m_system.allocator());
    ASSERT_NE(binding, nullptr);
    uint32_t next = 0;
    // Each group starts at the entry index the previous one returned, which lays all the groups
    // end to end in one binding.
    for (uint32_t g = SHADER_GROUP_TRANSFORMS; g <= SHADER_GROUP_CAMERA; ++g)
        next = binding->FillVertexEntries(*m_manager->Group(g), next, ~0ull);
    m_manager->BindTablesToVertexBinding(binding, true);
    m_manager->CommitConstants();  // sends (and clears) what the binding marked

    // These are the places the shader reserves for each kind. The packed counts below give the
    // lights really present, so directional asks for 4 and reports 3, and the spot kind asks for 1
    // and reports 0.
    const uint32_t counts[4] = {4, 1, 1, 0};
    m_manager->PackLightArrays(counts);
    EXPECT_EQ(std::vector<uint8_t>(m_manager->PackedLightCounts(), m_manager->PackedLightCounts() + 4),
              (std::vector<uint8_t>{3, 1, 0, 0}));
    const float* direction = m_manager->PackedLights(PARAM_litDir);
    // Directional: 2 primary, 1 secondary, 1 filler; then the spot kind's filler.
    const std::vector<float> expectedDirection = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(std::vector<float>(direction, direction + 20), expectedDirection);
    // Colours cover the point light too, which has no direction. The point colour is therefore
    // element 4, at float 16, while element 4 of the directions already belongs to the spot kind.
    // Filler colours are 0, so a filler adds no light.
    const float* colour = m_manager->PackedLights(PARAM_litDir + 2);
    // Colours: directional 10, 20, 30, filler; point 50; spot filler.
    EXPECT_EQ(colour[0], 10);
    EXPECT_EQ(colour[8], 30);
    EXPECT_EQ(colour[12], 0);
    EXPECT_EQ(colour[16], 50);
    EXPECT_EQ(colour[20], 0);
    const S_SHADER_PARAMETER& packed = m_manager->Group(SHADER_GROUP_LIGHTING)->Parameter(PARAM_litDir);
    EXPECT_EQ(packed.dirtyStart, 0);
    // Four directional places and one spot place make five float4.
    EXPECT_EQ(packed.dirtyLength, 5);
    // Packing clears the changed flag.
    EXPECT_FALSE(m_manager->LightsChanged());

    m_manager->SetViewContext(nullptr);
    binding->Destroy();
}

TEST_F(StateManagerTest, ScatteringAndTextureBlendConstants) {
    // The first two channels have an extinction sum of 1 + 1 = 2, which explains the halved
    // results below.
    CShaderStateManager::S_SCATTERING scattering{};
    scattering.rayleigh[0] = scattering.rayleigh[1] = 1;
    scattering.mie[0] = scattering.mie[1] = 1;
    scattering.rayleigh[2] = 0.000001f;  // extinction sum near 0: left undivided
    scattering.g = 0.5f;
    // This is ln 2, so the expected -1 is the negated value divided by ln 2, an exponent turned
    // from base e to base 2.
    scattering.sunDirection[1] = 0.6931472f;
    m_manager->SetScattering(scattering);
    m_manager->SetScatteringConstants();
    const float* scat = m_manager->ScatteringStorage();
    // 0.059683103 is 3 / (16 pi) and 0.07957747 is 1 / (4 pi), the usual constant factors of the
    // Rayleigh and Mie phase functions.
    EXPECT_NEAR(scat[0], 0.059683103f / 2, 1e-7);
    EXPECT_NEAR(scat[2], 0.000001f * 0.059683103f, 1e-12);
    EXPECT_NEAR(scat[4], 0.25f * 0.07957747f / 2, 1e-7);
    // With g = 0.5 these are 1 + g * g and -2 * g.
    EXPECT_FLOAT_EQ(scat[8], 1.25f);
    EXPECT_FLOAT_EQ(scat[9], -1.0f);
    EXPECT_NEAR(scat[13], -1.0f, 1e-6);

    const uint16_t pairs[3][2] = {{0, 0}, {1, 3}, {9, 2}};
    m_manager->SetTextureBlend(pairs, 3);
    const float* blend = m_manager->TextureBlendStorage();
    // Three pairs give 24 floats, two float4 for each, which is why the dirty length is 6. The
    // numbers of the second pair stand at floats 8 and 9, those of the third at 20 and 21.
    const std::vector<float> expected = {0, 1, 0, 0, 0, 0, 0, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 9, 2, 0, 0};
    EXPECT_EQ(std::vector<float>(blend, blend + 24), expected);
    EXPECT_EQ(m_manager->Shared().Parameter(SHARED_texBlend).dirtyLength, 6);
}

}  // namespace
