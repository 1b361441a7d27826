#pragma once
#include "tools/lib/ShaderFileWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// The layout shader file of the demo data set (resource 133), from its assembly sources in assets/shaders:
// one vertex program, four pixel programs (0 to 3 texture layers). See assets/shaders/README.md.
struct LayoutShaderSources {
    std::string vertex;
    std::array<std::string, 4> pixel;  // by layer count
};

// Reads layout.vsh and layout_layers0-3.psh from the folder. Throws std::runtime_error when one is missing.
LayoutShaderSources ReadLayoutShaderSources(const std::string& folder);

// Assembles the programs and lays out the file: one pass; selector D {0xF, 0x3313}; selector E records for
// 0 to 3 layers; technique entry e uses vertex program 0 and pixel program e; a required declaration of
// the parameter table the layout renderer fills (LAYOUT_PARAMETER_NAMES). Throws on assembler errors.
ShaderFileSpec BuildLayoutShaderSpec(const LayoutShaderSources& sources);

// Declaration of the layout parameter table: type key and type name, and its items
// {u8 use (1 vertex, 2 pixel), u8 type, u16 array length, u32 offset of the name from the declaration}.
inline constexpr uint32_t LAYOUT_PARAMETER_TABLE_KEY = 1;
inline constexpr const char* LAYOUT_PARAMETER_TABLE_TYPE = "ParameterTable";
struct LayoutParameter {
    const char* name;
    uint8_t use;
    uint8_t type;
    uint16_t arrayLength;
};
// Parameters 0 to 6 as the layout renderer sets them: four texture-coordinate records, colour B, colour A,
// and the pane's two shader parameters.
inline constexpr LayoutParameter LAYOUT_PARAMETERS[7] = {
    {"vTexRec0", 0, 4, 0}, {"vTexRec1", 0, 4, 0}, {"vTexRec2", 0, 4, 0}, {"vTexRec3", 0, 4, 0},
    {"cColB", 2, 4, 0},    {"cColA", 2, 4, 0},    {"vShParam", 0, 2, 0},
};
ShaderFileSpec::Declaration LayoutParameterDeclaration();

}  // namespace kvtools
