/*
 * Builds three small shader file descriptions with fixed contents, ready for the shader file
 * writer. Each one sets its selectors and variations before the technique table, because
 * TechniqueEntryCount multiplies their sizes and the writer refuses a table of another length. The
 * program bytes are arbitrary markers rather than real bytecode.
 */
#include "tools/lib/ShaderFileSamples.h"

namespace kvtools {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list) { return std::vector<uint8_t>(list); }

}  // namespace

ShaderFileSpec FullShaderSample() {
    ShaderFileSpec spec;
    spec.name = "fixture";
    spec.inlineName = false;
    spec.passesPerTechnique = 2;
    spec.sharedMask = 0x21;
    spec.selectorB = {0x10, 0x20};
    spec.selectorD = {{0xF, 0x3313}, {0x0, 0x0001}, {0x3, 0x0100}};
    // Must equal the length of each variation record below, or WriteShaderFile throws.
    spec.variationSize = 4;
    spec.variations = {Bytes({1, 2, 3, 4}), Bytes({5, 6, 7, 8})};
    spec.samplerTables.push_back({0, {{8, 0, 0, -1, "sStage0"}, {9, 17, 1, 2, "sStage1"}}});
    spec.samplerTables.push_back({1, {}});
    spec.vertexShaders = {Bytes({0xA0, 0xA1, 0xA2}), Bytes({0xB0})};
    spec.pixelShaders = {Bytes({0xC0, 0xC1}), Bytes({0xD0, 0xD1, 0xD2, 0xD3}), Bytes({0xE0})};
    // 2 passes * 2 selector B * 3 selector D * 2 variations = 24 entries. The remainders below
    // spread them over the programs and tables: entry 5 uses vertex program 1, pixel program 2 and
    // sampler table 1.
    const uint64_t entries = spec.TechniqueEntryCount();
    for (uint64_t i = 0; i < entries; ++i) {
        ShaderFileSpec::TechniqueEntry entry;
        entry.vertexShader = static_cast<int16_t>(i % 2);
        entry.pixelShader = static_cast<int16_t>(i % 3);
        entry.samplerTable = static_cast<int32_t>(i % 2);
        spec.techniques.push_back(entry);
    }
    ShaderFileSpec::Declaration declaration;
    declaration.typeKey = 7;
    declaration.flags = 2;
    // Items are counted in units of 8 bytes, so this is a single item.
    declaration.items = Bytes({1, 0, 0, 0, 2, 0, 0, 0});
    declaration.typeName = "Tint";
    spec.declarations.push_back(declaration);
    return spec;
}

ShaderFileSpec MinimalShaderSample() {
    ShaderFileSpec spec;
    spec.name = "minimal";
    spec.vertexShaders = {Bytes({1, 2, 3, 4})};
    spec.pixelShaders = {Bytes({5, 6})};
    // The -1 means that the entry has no sampler table.
    spec.techniques = {{0, 0, -1}};
    return spec;
}

ShaderFileSpec SelectorShaderSample() {
    ShaderFileSpec spec;
    spec.name = "selectors";
    plume::S_SHADER_SELECTOR_A a{};
    a.counts[0] = 2;
    spec.selectorA = {a, plume::S_SHADER_SELECTOR_A{}};
    spec.selectorB = {0x10, 0x20};
    spec.selectorC = {{0, 0, 0, 0}, {4, 1, 2, 3}};
    spec.selectorD = {{0xF, 0x3313}, {0, 0}};
    plume::S_SHADER_SELECTOR_E e{};
    e.flags = 2;
    e.n = 1;
    spec.selectorE = {plume::S_SHADER_SELECTOR_E{}, e};
    spec.selectorF = {0x010203, 0xFFFEFD};
    spec.vertexShaders = {Bytes({1, 2, 3, 4})};
    spec.pixelShaders = {Bytes({5, 6})};
    spec.samplerTables.push_back({0, {{8, 0, -1, -1, "sStage0"}}});
    // Six selectors with two records each give 2^6 = 64 selections, multiplied by the passes; all
    // entries use the same programs and sampler table.
    spec.techniques.assign(spec.TechniqueEntryCount(), {0, 0, 0});
    return spec;
}

}  // namespace kvtools
