#pragma once
#include "engine/shader/IShaderConstantTarget.h"

namespace plume {

class CDX9ShaderConstTable;

// The constants of one compiled pass program (its constant table), found by name for the constant
// bindings of the shader parameter tables (CShaderParameterTable: named, typed parameters filled by handle).
class CShaderProgramConstants final : public IShaderConstantLookup {
public:
    explicit CShaderProgramConstants(CDX9ShaderConstTable* program) : m_program(program) {}
    bool FindConstant(const char* name, uint32_t* handle, uint16_t* registerWord, uint16_t* elements) override;
    CDX9ShaderConstTable* Program() const { return m_program; }

private:
    CDX9ShaderConstTable* m_program;
};

}  // namespace plume
