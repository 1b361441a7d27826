/*
 * The layout shader is built from its source assets into a shader file in memory, then loaded
 * through the engine's own reader to show that both agree on the format. Selector records lead to
 * technique entries, those lead to programs, and the constants of each program are read back with
 * MojoShader. A second test feeds the assembler short sources directly and checks which it
 * refuses.
 */
#include "tools/lib/LayoutShaderBuilder.h"
#include "tools/lib/ShaderAssembler.h"

#include "engine/shader/CShaderFile.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>
#include <mojoshader.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string AssetFolder() {
    return (std::filesystem::path(KV_SOURCE_DIR) / "assets" / "shaders").string();
}

// name -> register set << 12 | index, from the program's constant table.
std::map<std::string, uint32_t> ConstantsOf(const uint8_t* bytes, uint32_t size) {
    // The program is translated to GLSL only to get at its symbol list, and the translated text is
    // not used.
    const MOJOSHADER_parseData* data = MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, nullptr, bytes, size, nullptr, 0,
                                                        nullptr, 0, nullptr, nullptr, nullptr);
    // Frees the parse result on every return path. The names are copied into the map's own
    // strings, so they outlast it.
    std::unique_ptr<const MOJOSHADER_parseData, void (*)(const MOJOSHADER_parseData*)> owner(data,
                                                                                           MOJOSHADER_freeParseData);
    std::map<std::string, uint32_t> constants;
    // A program that cannot be parsed gives an empty map, and the at() calls in the test then
    // throw and fail it.
    if (data == nullptr || data->error_count > 0)
        return constants;
    for (int i = 0; i < data->symbol_count; ++i)
        constants[data->symbols[i].name] = data->symbols[i].register_set << 12 | data->symbols[i].register_index;
    return constants;
}

TEST(LayoutShader, AssetBuildsIntoAFileTheEngineReads) {
    // The loaded file uses this system's allocators, so the system has to outlive it and Release
    // comes before the end of the scope.
    test_support::ScopedEngineSystem system;
    const auto bytes = kvtools::WriteShaderFile(
        kvtools::BuildLayoutShaderSpec(kvtools::ReadLayoutShaderSources(AssetFolder())));
    plume::CShaderFile* file = plume::CShaderFile::LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                                  system.allocator(), system.allocator());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetVertexProfile(), 16u);
    EXPECT_EQ(file->GetPixelProfile(), 0x10010u);
    ASSERT_EQ(file->GetSelectorCount(plume::SHADER_SELECTOR_D), 1u);
    EXPECT_EQ(file->SelectorD(0).value, 0x3313u);

    // Each layer count finds its own E record exactly, and its technique uses that pixel program.
    for (uint32_t layers = 0; layers < 4; ++layers) {
        plume::S_SHADER_SELECTOR_E key{};
        key.n = layers;
        // Starts as false so that a search which never sets it fails the check below.
        bool exact = false;
        const int32_t e = file->SearchSelectorE(key, &exact);
        EXPECT_EQ(e, static_cast<int32_t>(layers));
        EXPECT_TRUE(exact);
        // The record index found above goes in the fifth place, and the other selectors stay at 0.
        const auto* entry = file->TechniqueEntry(0, 0, 0, 0, static_cast<uint32_t>(e), 0, 0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->vertexShader, 0);
        EXPECT_EQ(entry->pixelShader, static_cast<int16_t>(layers));

        uint32_t size = 0;
        const uint8_t* program = file->ProgramBytes(true, layers, &size);
        ASSERT_NE(program, nullptr);
        const auto constants = ConstantsOf(program, size);
        // 0x2000 is register set 2, index 0, so the three colours take registers 0, 1 and 2.
        EXPECT_EQ(constants.at("cDiff"), 0x2000u);
        EXPECT_EQ(constants.at("cColA"), 0x2001u);
        EXPECT_EQ(constants.at("cColB"), 0x2002u);
        // A stage's sampler appears only when the program has that many layers: with two layers
        // sStage0 is there and sStage2 is not. count() is used because at() would throw for a
        // missing name.
        EXPECT_EQ(constants.count("sStage0"), layers >= 1 ? 1u : 0u);
        EXPECT_EQ(constants.count("sStage2"), layers >= 3 ? 1u : 0u);
    }
    uint32_t size = 0;
    const uint8_t* program = file->ProgramBytes(false, 0, &size);
    ASSERT_NE(program, nullptr);
    const auto constants = ConstantsOf(program, size);
    EXPECT_EQ(constants.at("mL2W"), 0x2000u);
    // Index 3 leaves registers 0 to 2 for mL2W.
    EXPECT_EQ(constants.at("mW2P"), 0x2003u);

    // The parameter table declaration: its names lie inside the first part, in handle order.
    ASSERT_EQ(file->GetDeclarationCount(), 1u);
    EXPECT_STREQ(file->DeclarationTypeName(0), "ParameterTable");
    const auto& declaration = file->Declaration(0);
    ASSERT_EQ(declaration.n, 7u);
    const auto* base = reinterpret_cast<const uint8_t*>(&declaration);
    uint32_t nameOffset;
    // Skips a 12-byte head and five records of 8 bytes, then 4 bytes into the sixth record, which
    // is offset 56. The value there counts from the start of the declaration.
    std::memcpy(&nameOffset, base + 12 + 8 * 5 + 4, 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(base + nameOffset), "cColA");
    file->Release();
}

TEST(ShaderAssembler, RefusesBadSourceAndBadDeclarations) {
    EXPECT_THROW(kvtools::AssembleShader("ps_2_0\nnot_an_instruction r0\n", "bad.psh"), std::invalid_argument);
    EXPECT_THROW(kvtools::AssembleShader("ps_2_0\n; @const x float9 c0\nmov oC0, c0\n", "bad.psh"),
                 std::invalid_argument);
    // Has the same form as the source refused above but with a valid type, which shows that float9
    // was the reason and not the @const line itself.
    EXPECT_FALSE(kvtools::AssembleShader("ps_2_0\n; @const tint float4 c0\nmov oC0, c0\n", "ok.psh").empty());
}

}  // namespace
