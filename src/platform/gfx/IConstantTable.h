#pragma once
#include "platform/gfx/GfxResults.h"
#include "platform/gfx/GfxStructs.h"
#include "platform/gfx/IResource.h"

#include <cstdint>

namespace platform::gfx {

class IDevice;

// Names a constant or an array element of a constant table; 0 names nothing.
using ConstantHandle = uintptr_t;

enum RegisterSet : uint32_t { REGSET_BOOL = 0, REGSET_INT4 = 1, REGSET_FLOAT4 = 2, REGSET_SAMPLER = 3 };
enum ParameterClass : uint32_t {
    PC_SCALAR = 0,
    PC_VECTOR = 1,
    PC_MATRIX_ROWS = 2,
    PC_MATRIX_COLUMNS = 3,
    PC_OBJECT = 4,
    PC_STRUCT = 5,
};
enum ParameterType : uint32_t {
    PTYPE_VOID = 0,
    PTYPE_BOOL = 1,
    PTYPE_INT = 2,
    PTYPE_FLOAT = 3,
    PTYPE_SAMPLER = 10,
    PTYPE_SAMPLER1D = 11,
    PTYPE_SAMPLER2D = 12,
    PTYPE_SAMPLER3D = 13,
    PTYPE_SAMPLERCUBE = 14,
};

struct ConstantDesc {
    const char* name = nullptr;
    RegisterSet registerSet = REGSET_FLOAT4;
    uint32_t registerIndex = 0;
    uint32_t registerCount = 0;
    ParameterClass parameterClass = PC_SCALAR;
    ParameterType type = PTYPE_FLOAT;
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t elements = 0;
    uint32_t structMembers = 0;
    uint32_t bytes = 0;
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// The constant table of a shader program (its CTAB block): finds constants by name and sets them on
// the device in the registers the program reads, converting the value to the constant's register
// set and layout. Matrices are given row-major; a column-major constant receives one column per
// register. Values that need more registers than the constant has are cut off at its register count;
// array setters write at most the constant's elements. Unused components of a written register are 0.
class IConstantTable : public IResource {
public:
    virtual bool IsVertexShaderTable() const = 0;
    virtual uint32_t GetConstantCount() const = 0;

    // parent 0: top-level constants. Element handles name one element of an array constant.
    virtual ConstantHandle GetConstant(ConstantHandle parent, uint32_t index) = 0;
    virtual ConstantHandle GetConstantByName(ConstantHandle parent, const char* name) = 0;
    virtual ConstantHandle GetConstantElement(ConstantHandle constant, uint32_t index) = 0;
    // *count in: room (at least 1), out: descriptions given (1).
    virtual HResult GetConstantDesc(ConstantHandle constant, ConstantDesc* desc, uint32_t* count) = 0;
    virtual uint32_t GetSamplerIndex(ConstantHandle constant) = 0;

    virtual HResult SetValue(IDevice* device, ConstantHandle constant, const void* data, uint32_t bytes) = 0;
    virtual HResult SetBool(IDevice* device, ConstantHandle constant, bool value) = 0;
    virtual HResult SetBoolArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) = 0;
    virtual HResult SetInt(IDevice* device, ConstantHandle constant, int32_t value) = 0;
    virtual HResult SetIntArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) = 0;
    virtual HResult SetFloat(IDevice* device, ConstantHandle constant, float value) = 0;
    virtual HResult SetFloatArray(IDevice* device, ConstantHandle constant, const float* values, uint32_t count) = 0;
    virtual HResult SetVector(IDevice* device, ConstantHandle constant, const Vector4* value) = 0;
    virtual HResult SetVectorArray(IDevice* device, ConstantHandle constant, const Vector4* values, uint32_t count) = 0;
    virtual HResult SetMatrix(IDevice* device, ConstantHandle constant, const Matrix* value) = 0;
    virtual HResult SetMatrixArray(IDevice* device, ConstantHandle constant, const Matrix* values, uint32_t count) = 0;
};

}  // namespace platform::gfx
