/*
 * Declares a constant target whose whole state is three raw pointers: the device and the program
 * bound on each side. By-handle setters depend on SetBoundPrograms having run, because both
 * programs start out null and such calls then do nothing. By-register and fog calls need only the
 * device.
 */
#pragma once
#include "engine/shader/IShaderConstantTarget.h"

namespace plume {

class CDX9GraphicsDevice;
class CDX9ShaderConstTable;

// Sends shader constants to the engine's graphics device: by handle through the constant table of the
// pass program bound on each side (as the state manager binds them), by register straight to the
// graphics layer.
class CShaderDeviceTarget final : public IShaderConstantTarget {
public:
    explicit CShaderDeviceTarget(CDX9GraphicsDevice* device) : m_device(device) {}

    // Replaces both sides at once, so a caller changing one program must pass the other again.
    // Null is allowed and turns by-handle calls on that side into no-ops. The pointers are not
    // owned and must stay valid until they are replaced.
    void SetBoundPrograms(CDX9ShaderConstTable* vertex, CDX9ShaderConstTable* pixel) {
        m_vertex = vertex;
        m_pixel = pixel;
    }
    CDX9GraphicsDevice* Device() const { return m_device; }
    // Leaves the bound programs untouched; a null device makes the setters do nothing.
    void SetDevice(CDX9GraphicsDevice* device) { m_device = device; }

    void SetBool(bool pixel, uint32_t handle, bool value) override;
    void SetBoolArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) override;
    void SetValue(bool pixel, uint32_t handle, const void* data, uint32_t bytes) override;
    void SetFloat(bool pixel, uint32_t handle, float value) override;
    void SetFloatArray(bool pixel, uint32_t handle, const float* values, uint32_t count) override;
    void SetInt(bool pixel, uint32_t handle, int32_t value) override;
    void SetIntArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) override;
    void SetMatrix(bool pixel, uint32_t handle, const float* matrix) override;
    void SetMatrixArray(bool pixel, uint32_t handle, const float* matrices, uint32_t count) override;
    void SetVector(bool pixel, uint32_t handle, const float* vector) override;
    void SetVectorArray(bool pixel, uint32_t handle, const float* vectors, uint32_t count) override;
    void SetConstantF(bool pixel, uint32_t startRegister, const float* data, uint32_t vector4Count) override;
    void SetConstantI(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t vector4Count) override;
    void SetConstantB(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t count) override;
    void SetFogStates(bool enable, uint32_t colour) override;

private:
    // The one place where the pixel flag selects a side for by-handle calls.
    CDX9ShaderConstTable* Program(bool pixel) const { return pixel ? m_pixel : m_vertex; }

    CDX9GraphicsDevice* m_device;
    CDX9ShaderConstTable* m_vertex = nullptr;
    CDX9ShaderConstTable* m_pixel = nullptr;
};

}  // namespace plume
