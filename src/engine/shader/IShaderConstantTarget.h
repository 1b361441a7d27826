#pragma once
#include <cstdint>

namespace plume {

// Where shader constants are sent: by constant-table handle, through the constant table of the vertex
// (pixel = false) or pixel shader bound on the device, or straight into constant registers. The graphics
// device answers it; tests record the calls. Results are not reported (uploads ignore them).
class IShaderConstantTarget {
public:
    virtual ~IShaderConstantTarget() = default;

    virtual void SetBool(bool pixel, uint32_t handle, bool value) = 0;
    virtual void SetBoolArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) = 0;
    // float2, float3 and float3 arrays go through SetValue with 8, 12 and count x 12 bytes.
    virtual void SetValue(bool pixel, uint32_t handle, const void* data, uint32_t bytes) = 0;
    virtual void SetFloat(bool pixel, uint32_t handle, float value) = 0;
    virtual void SetFloatArray(bool pixel, uint32_t handle, const float* values, uint32_t count) = 0;
    virtual void SetInt(bool pixel, uint32_t handle, int32_t value) = 0;
    virtual void SetIntArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) = 0;
    // Matrices are 16 floats, row-major (row vectors).
    virtual void SetMatrix(bool pixel, uint32_t handle, const float* matrix) = 0;
    virtual void SetMatrixArray(bool pixel, uint32_t handle, const float* matrices, uint32_t count) = 0;
    virtual void SetVector(bool pixel, uint32_t handle, const float* vector) = 0;
    virtual void SetVectorArray(bool pixel, uint32_t handle, const float* vectors, uint32_t count) = 0;

    virtual void SetConstantF(bool pixel, uint32_t startRegister, const float* data, uint32_t vector4Count) = 0;
    virtual void SetConstantI(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t vector4Count) = 0;
    virtual void SetConstantB(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t count) = 0;

    // The device's fixed fog (D3DRS_FOGENABLE, table mode 0, D3DRS_FOGCOLOR as a D3DCOLOR).
    virtual void SetFogStates(bool enable, uint32_t colour) {
        (void)enable;
        (void)colour;
    }
};

// Finds the constants of one compiled shader by name (its constant table).
class IShaderConstantLookup {
public:
    virtual ~IShaderConstantLookup() = default;
    // False when the shader has no constant of that name. registerWord: register set << 12 | register
    // index (sets: 0 bool, 1 int, 2 float); elements: the elements the shader uses (arrays).
    virtual bool FindConstant(const char* name, uint32_t* handle, uint16_t* registerWord, uint16_t* elements) = 0;
};

}  // namespace plume
