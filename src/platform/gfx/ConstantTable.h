#pragma once
#include "platform/gfx/IConstantTable.h"
#include "platform/gfx/RefCounted.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::gfx {

struct ShaderCode;

// The constant table of one program, read from its CTAB block through the shader translator.
class ConstantTable final : public RefCounted<IConstantTable> {
public:
    static ConstantTable* Create(std::shared_ptr<const ShaderCode> code);

    bool IsVertexShaderTable() const override { return !m_pixel; }
    uint32_t GetConstantCount() const override { return m_topLevel; }
    ConstantHandle GetConstant(ConstantHandle parent, uint32_t index) override;
    ConstantHandle GetConstantByName(ConstantHandle parent, const char* name) override;
    ConstantHandle GetConstantElement(ConstantHandle constant, uint32_t index) override;
    HResult GetConstantDesc(ConstantHandle constant, ConstantDesc* desc, uint32_t* count) override;
    uint32_t GetSamplerIndex(ConstantHandle constant) override;

    HResult SetValue(IDevice* device, ConstantHandle constant, const void* data, uint32_t bytes) override;
    HResult SetBool(IDevice* device, ConstantHandle constant, bool value) override;
    HResult SetBoolArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) override;
    HResult SetInt(IDevice* device, ConstantHandle constant, int32_t value) override;
    HResult SetIntArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) override;
    HResult SetFloat(IDevice* device, ConstantHandle constant, float value) override;
    HResult SetFloatArray(IDevice* device, ConstantHandle constant, const float* values, uint32_t count) override;
    HResult SetVector(IDevice* device, ConstantHandle constant, const Vector4* value) override;
    HResult SetVectorArray(IDevice* device, ConstantHandle constant, const Vector4* values, uint32_t count) override;
    HResult SetMatrix(IDevice* device, ConstantHandle constant, const Matrix* value) override;
    HResult SetMatrixArray(IDevice* device, ConstantHandle constant, const Matrix* values, uint32_t count) override;

private:
    struct Entry {
        std::string name;
        ConstantDesc desc;
        uint32_t firstElement = 0;  // index of element 0's entry, for arrays
        uint32_t registersPerElement = 1;
    };

    ConstantTable() = default;
    const Entry* Find(ConstantHandle handle) const;
    // Values of `count` elements, each rows x columns numbers row-major, as doubles so that floats,
    // ints and bools convert without loss.
    HResult Write(IDevice* device, const Entry& entry, const std::vector<double>& values, uint32_t count);

    std::shared_ptr<const ShaderCode> m_code;
    bool m_pixel = false;
    uint32_t m_topLevel = 0;
    std::vector<Entry> m_entries;
};

// Reads the constant table of a program (D3DXGetShaderConstantTable). Bytecode that does not parse
// gives D3DXERR_INVALIDDATA; a program without a constant table gives an empty table.
HResult GetShaderConstantTable(const void* bytecode, size_t size, IConstantTable** table);

}  // namespace platform::gfx
