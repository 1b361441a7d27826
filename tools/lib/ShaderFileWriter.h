#pragma once
#include "engine/shader/CShaderFileRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvtools {

// Everything a shader file ("LHSP", version "7110") holds, in the terms of its tables.
struct ShaderFileSpec {
    struct Sampler {
        int16_t firstCode = 0;
        int16_t secondCode = 0;
        int16_t slot = -1;
        int16_t subIndex = -1;
        std::string name;  // empty: no name (offset 0)
    };
    struct SamplerTable {
        uint16_t secondCount = 0;
        std::vector<Sampler> entries;
    };
    struct TechniqueEntry {
        int16_t vertexShader = -1;
        int16_t pixelShader = -1;
        int32_t samplerTable = -1;  // index into samplerTables, -1: none
    };
    struct Declaration {
        uint32_t typeKey = 0;
        uint32_t flags = 0;                // bit 1: required
        std::vector<uint8_t> items;        // 8 x n bytes
        std::string typeName;
        std::vector<uint8_t> trailer;      // bytes after the type name (names the items point at)
    };

    std::string name;
    bool inlineName = true;  // the name in the header (at most 35 characters), else at an offset
    uint16_t targetKind = 0;
    uint32_t vertexProfile = 16;     // vs_2_0
    uint32_t pixelProfile = 0x10010; // ps_2_0
    uint32_t passesPerTechnique = 1;
    uint64_t sharedMask = 0;

    std::vector<plume::S_SHADER_SELECTOR_A> selectorA;
    std::vector<uint32_t> selectorB;
    std::vector<plume::S_SHADER_SELECTOR_C> selectorC;
    std::vector<plume::S_SHADER_SELECTOR_D> selectorD;
    std::vector<plume::S_SHADER_SELECTOR_E> selectorE;
    std::vector<uint32_t> selectorF;
    uint32_t variationSize = 0;
    std::vector<std::vector<uint8_t>> variations;  // each variationSize bytes

    // The whole technique table in index order (see TechniqueEntryCount).
    std::vector<TechniqueEntry> techniques;
    std::vector<SamplerTable> samplerTables;
    std::vector<std::vector<uint8_t>> vertexShaders;
    std::vector<std::vector<uint8_t>> pixelShaders;
    std::vector<Declaration> declarations;

    // passes x max(count, 1) of every selector and of the variations.
    uint64_t TechniqueEntryCount() const;
};

// Lays the file out: header, name, selector tables A-F, variations, technique table, sampler tables,
// names, program tables, declarations, then the bytecode area (vertex programs, then pixel programs).
// Throws std::invalid_argument when the description is inconsistent (a technique table of the wrong size, an
// index outside its table, a variation of the wrong size, an inline name that is too long).
std::vector<uint8_t> WriteShaderFile(const ShaderFileSpec& spec);

// The header of a written file (a copy), and a helper to change it in place for tests.
plume::S_SHADER_FILE_HEADER HeaderOf(const std::vector<uint8_t>& file);
void StoreHeader(std::vector<uint8_t>* file, const plume::S_SHADER_FILE_HEADER& header);

}  // namespace kvtools
