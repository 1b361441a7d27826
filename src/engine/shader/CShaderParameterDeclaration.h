#pragma once
#include "engine/shader/CShaderParameterTable.h"

#include <cstdint>

namespace plume {

class CShaderFile;

// A parameter table that a shader file declares (declaration type key 1, type name "ParameterTable"): its
// items are {u8 use (bit 0 vertex, bit 1 pixel), u8 type, u16 array length, u32 offset of the name from the
// start of the declaration}. The layout shader's parameters 0-6 live in such a table.
class CShaderParameterDeclaration {
public:
    static constexpr uint32_t TYPE_KEY = 1;
    static constexpr const char* TYPE_NAME = "ParameterTable";

    // True when declaration index of the file is such a table.
    static bool IsParameterTable(const CShaderFile& file, uint32_t index);
    // Storage bytes (16-byte aligned) for the table and its description; 0 when an item is damaged (a type
    // outside 1-7, a name outside the file, more than 64 items).
    static uint32_t Measure(const CShaderFile& file, uint32_t index);
    // Builds the table and its description in storage (Measure bytes, 16-byte aligned); names point into
    // the file, which must outlive the table. Null when Measure answers 0.
    static CShaderParameterTable* Build(void* storage, const CShaderFile& file, uint32_t index);
};

}  // namespace plume
