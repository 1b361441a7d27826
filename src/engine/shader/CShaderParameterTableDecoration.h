#pragma once
#include "engine/shader/CShaderDecoration.h"

namespace plume {

// The decoration of a "ParameterTable" declaration: it builds the declared parameter table inside its own
// object and gives it to the shader as a shared table (its value).
class CShaderParameterTableDecoration final : public CShaderDecoration {
public:
    static const S_SHADER_DECORATION_TYPE TYPE;

    ~CShaderParameterTableDecoration() override;
    CShaderParameterTable* Value() override { return m_table; }
    bool Accepts(const char* name, uint32_t hash) const override;

private:
    CShaderParameterTableDecoration() = default;
    static uint32_t MeasureValue(const CShaderFile& file, uint32_t declaration);
    static uint32_t ObjectSize(const CShaderFile& file, uint32_t declaration);
    static CShaderDecoration* Construct(void* memory, const CShaderFile& file, uint32_t declaration);

    CShaderParameterTable* m_table = nullptr;
    uint32_t m_nameHash = 0;
};

}  // namespace plume
