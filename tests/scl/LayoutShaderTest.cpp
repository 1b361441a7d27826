// The decorated layout shader made from the layout shader file: its parameter-table decoration, the limit of
// four decoration values, the file reference it takes over, and the sampler names of its stages.
#include "SclTestSupport.h"
#include "engine/gfx/CDX9TexContext.h"
#include "engine/scl/CLayoutShader.h"
#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterTable.h"
#include "engine/shader/CShaderStateManager.h"
#include "tools/lib/LayoutShaderBuilder.h"
#include "tools/lib/ShaderFileWriter.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace plume;
using namespace plume::scl;

// Keeps the layout shader file as plain bytes, so a test can parse as many separate file objects
// from them as it needs and count references on one that nothing else has touched.
class LayoutShaderTest : public scl_test::SclFixture {
protected:
    void SetUp() override {
        SclFixture::SetUp();
        // The file is built in memory from the shader sources under KV_SOURCE_DIR, so these tests
        // depend on that source tree being readable at run time.
        bytes = kvtools::WriteShaderFile(kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(
            (std::filesystem::path(KV_SOURCE_DIR) / "assets" / "shaders").string())));
    }
    // Parses the bytes anew and hands the caller one reference. EXPECT_NE records a failure but
    // does not stop the test, which is why callers assert on the result again before using it.
    CShaderFile* File() {
        CShaderFile* file = CShaderFile::ReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), allocator);
        EXPECT_NE(file, nullptr);
        return file;
    }
    std::vector<uint8_t> bytes;
};

TEST_F(LayoutShaderTest, TheFilesParameterTableBecomesADecorationTheRendererFillsByHandle) {
    CShaderFile* file = File();
    ASSERT_NE(file, nullptr);
    file->AddRef();  // the test's own, to watch the one handed over
    // Create takes over the reference passed in. The count is 2 before the call, and 2 after it:
    // the test's own and the shader's.
    CLayoutShader* shader = CDecoratedLayoutShader::Create(device, file, 0, nullptr, allocator, false, nullptr);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(file->GetRefCount(), 2) << "the caller's reference went, the shader holds its own";
    ASSERT_NE(shader->FindDecoration("ParameterTable"), nullptr);
    EXPECT_EQ(shader->FindDecoration("Glow"), nullptr);
    CShaderParameterTable* table = shader->SharedTables()[0];
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->ParameterName(5), "cColA");
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_TRUE(shader->SetParameter(5, SHADER_PARAM_FLOAT4, 1, colour, nullptr));
    EXPECT_EQ(std::memcmp(table->Parameter(5).Data(), colour, sizeof(colour)), 0);
    EXPECT_FALSE(shader->SetParameter(40, SHADER_PARAM_FLOAT4, 1, colour, nullptr)) << "no such handle";
    EXPECT_TRUE(shader->CanDraw());
    // The shader's last reference takes its hold on the file with it, so the test's Release on the
    // next line is the one that reaches 0.
    EXPECT_EQ(shader->Release(), 0);
    EXPECT_EQ(file->Release(), 0);
}

TEST_F(LayoutShaderTest, AtMostFourDecorationValuesAndTheFileIsReleasedOnFailure) {
    // The file's own table is one value; each extra parameter table is one more.
    for (uint32_t extra : {3u, 4u}) {
        SCOPED_TRACE("extra " + std::to_string(extra));
        CShaderFile* file = File();
        ASSERT_NE(file, nullptr);
        file->AddRef();
        // The extras repeat one name and one file, so this also shows that duplicate decoration
        // names are accepted.
        std::vector<S_SHADER_EXTRA_DECORATION> extras(extra, {1, "ParameterTable", file, 0});
        CLayoutShader* shader =
            CDecoratedLayoutShader::Create(device, file, extra, extras.data(), allocator, false, nullptr);
        if (extra == 3) {
            ASSERT_NE(shader, nullptr);
            // Index 3 is the last of the four tables, so a non-null pointer there shows that the
            // third extra got its own place.
            EXPECT_NE(shader->SharedTables()[3], nullptr);
            EXPECT_EQ(shader->Release(), 0);
        } else {
            EXPECT_EQ(shader, nullptr);
        }
        // Reaching 0 on both paths means Create used up the caller's reference even when it
        // returned null; a caller must not release the file again after a failure.
        EXPECT_EQ(file->Release(), 0) << "nothing else holds the file";
    }
}

TEST_F(LayoutShaderTest, StagesAreNamedAfterTheLayersOfTheSelectedTechnique) {
    CShaderFile* file = File();
    ASSERT_NE(file, nullptr);
    CLayoutShader* shader = CDecoratedLayoutShader::Create(device, file, 0, nullptr, allocator, false, nullptr);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->StageName(0), nullptr) << "no layer selected";
    scl_test::TestTexture first(device), second(device);
    CDX9TexContext* textures = device->CreateTexContext(4, 4, 0);
    ASSERT_NE(textures, nullptr);
    textures->SetSlot(0, first.binding());
    textures->SetSlot(1, second.binding());
    S_SHADER_TEXTURE_LAYERS layers{};
    layers.entryCount = layers.layerCount = 2;
    layers.indexLayer = -1;
    // Entry 0 keeps slot 0 from the zero initialisation, so the two layers read texture slots 0
    // and 1.
    layers.entries[1].slot = 1;
    shader->SetTextureLayers(layers, textures, 0);
    EXPECT_EQ(shader->SelectedIndex(SHADER_SELECTOR_E), 2);
    EXPECT_STREQ(shader->StageName(0), "sStage0");
    EXPECT_STREQ(shader->StageName(1), "sStage1");
    EXPECT_EQ(shader->StageName(2), nullptr);
    EXPECT_EQ(shader->GetFirstShadowEntry(), -1);
    EXPECT_EQ(shader->GetSamplerTotal(), 2u);
    shader->End();  // lets the texture table go
    EXPECT_EQ(shader->Release(), 0);
    textures->Release();
}

}  // namespace
