#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kvtools {

// Assembles Direct3D 9 shader assembly into bytecode with MojoShader's assembler. The constant table
// (CTAB) of the program comes from comment lines of the source:
//   ; @const <name> <type> <register> [elements]
// type: float, float2, float3, float4, float4x4 (column-major, 4 registers per element), int, bool or
// sampler2D; register: c<n>, i<n>, b<n> or s<n>. Throws std::invalid_argument with the assembler's
// messages when the source does not assemble or a declaration is malformed.
std::vector<uint8_t> AssembleShader(const std::string& source, const std::string& sourceName);

}  // namespace kvtools
