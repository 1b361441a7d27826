/*
 * Forwards shader constants and fog settings to the graphics device the engine currently holds.
 * By-handle setters pick the program bound on the vertex or pixel side, take its constant table
 * and hand that table the device; by-register setters skip the programs and call the device's
 * vertex or pixel function directly. The device pointer is fetched again on each call, so nothing
 * here keeps a stale copy of it. A setter returns silently when a pointer it needs is null, so the
 * caller gets no sign that a constant was dropped.
 */
#include "engine/shader/CShaderDeviceTarget.h"

#include "engine/gfx/CDX9GraphicsDevice.h"
#include "engine/gfx/CDX9HLShader.h"

#include <cstring>
#include <vector>

namespace plume {
namespace {

namespace gfx = platform::gfx;

// Copies the floats in their given order, without transposing. The length comes from the
// destination, so the source must hold a full matrix.
gfx::Matrix ToMatrix(const float* m) {
    gfx::Matrix matrix;
    std::memcpy(matrix.m, m, sizeof(matrix.m));
    return matrix;
}

}  // namespace

// Each by-handle call goes to the constant table of the program bound on that side, with its device.
#define KV_WITH_TABLE(pixel)                                                    \
    CDX9ShaderConstTable* program = Program(pixel);                             \
    gfx::IConstantTable* table = program != nullptr ? program->GetConstantTable() : nullptr; \
    gfx::IDevice* device = m_device != nullptr ? m_device->GetD3DDevice() : nullptr;        \
    if (table == nullptr || device == nullptr)                                  \
        return;

// The macro declares table and device as locals and may return early, so it has to come first in
// the body and suits only void methods.
void CShaderDeviceTarget::SetBool(bool pixel, uint32_t handle, bool value) {
    KV_WITH_TABLE(pixel)
    table->SetBool(device, handle, value);
}
void CShaderDeviceTarget::SetBoolArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) {
    KV_WITH_TABLE(pixel)
    table->SetBoolArray(device, handle, values, count);
}
void CShaderDeviceTarget::SetValue(bool pixel, uint32_t handle, const void* data, uint32_t bytes) {
    KV_WITH_TABLE(pixel)
    table->SetValue(device, handle, data, bytes);
}
void CShaderDeviceTarget::SetFloat(bool pixel, uint32_t handle, float value) {
    KV_WITH_TABLE(pixel)
    table->SetFloat(device, handle, value);
}
void CShaderDeviceTarget::SetFloatArray(bool pixel, uint32_t handle, const float* values, uint32_t count) {
    KV_WITH_TABLE(pixel)
    table->SetFloatArray(device, handle, values, count);
}
void CShaderDeviceTarget::SetInt(bool pixel, uint32_t handle, int32_t value) {
    KV_WITH_TABLE(pixel)
    table->SetInt(device, handle, value);
}
void CShaderDeviceTarget::SetIntArray(bool pixel, uint32_t handle, const int32_t* values, uint32_t count) {
    KV_WITH_TABLE(pixel)
    table->SetIntArray(device, handle, values, count);
}
void CShaderDeviceTarget::SetMatrix(bool pixel, uint32_t handle, const float* matrix) {
    KV_WITH_TABLE(pixel)
    const gfx::Matrix value = ToMatrix(matrix);
    table->SetMatrix(device, handle, &value);
}
void CShaderDeviceTarget::SetMatrixArray(bool pixel, uint32_t handle, const float* matrices, uint32_t count) {
    KV_WITH_TABLE(pixel)
    std::vector<gfx::Matrix> values(count);
    // Matrices lie back to back, 16 floats each: matrix 2 starts at float 32.
    for (uint32_t i = 0; i < count; ++i)
        values[i] = ToMatrix(matrices + 16 * i);
    table->SetMatrixArray(device, handle, values.data(), count);
}
void CShaderDeviceTarget::SetVector(bool pixel, uint32_t handle, const float* vector) {
    KV_WITH_TABLE(pixel)
    const gfx::Vector4 value{vector[0], vector[1], vector[2], vector[3]};
    table->SetVector(device, handle, &value);
}
void CShaderDeviceTarget::SetVectorArray(bool pixel, uint32_t handle, const float* vectors, uint32_t count) {
    KV_WITH_TABLE(pixel)
    static_assert(sizeof(gfx::Vector4) == 16);
    // The floats are passed on without a copy, which relies on Vector4 being four packed floats;
    // the assertion above stops the build if its size changes.
    table->SetVectorArray(device, handle, reinterpret_cast<const gfx::Vector4*>(vectors), count);
}

#undef KV_WITH_TABLE

// Needs a device but no bound program. The count is in registers of four floats, so a count of 3
// reads 12 floats from data.
void CShaderDeviceTarget::SetConstantF(bool pixel, uint32_t startRegister, const float* data, uint32_t count) {
    gfx::IDevice* device = m_device != nullptr ? m_device->GetD3DDevice() : nullptr;
    if (device == nullptr)
        return;
    if (pixel)
        device->SetPixelShaderConstantF(startRegister, data, count);
    else
        device->SetVertexShaderConstantF(startRegister, data, count);
}

void CShaderDeviceTarget::SetConstantI(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t count) {
    gfx::IDevice* device = m_device != nullptr ? m_device->GetD3DDevice() : nullptr;
    if (device == nullptr)
        return;
    if (pixel)
        device->SetPixelShaderConstantI(startRegister, data, count);
    else
        device->SetVertexShaderConstantI(startRegister, data, count);
}

void CShaderDeviceTarget::SetConstantB(bool pixel, uint32_t startRegister, const int32_t* data, uint32_t count) {
    gfx::IDevice* device = m_device != nullptr ? m_device->GetD3DDevice() : nullptr;
    if (device == nullptr)
        return;
    if (pixel)
        device->SetPixelShaderConstantB(startRegister, data, count);
    else
        device->SetVertexShaderConstantB(startRegister, data, count);
}

void CShaderDeviceTarget::SetFogStates(bool enable, uint32_t colour) {
    gfx::IDevice* device = m_device != nullptr ? m_device->GetD3DDevice() : nullptr;
    if (device == nullptr)
        return;
    device->SetRenderState(gfx::RS_FOGENABLE, enable ? 1 : 0);
    // With fog off the other two states are not written, so the device keeps their last values.
    if (enable) {
        device->SetRenderState(gfx::RS_FOGTABLEMODE, 0);
        device->SetRenderState(gfx::RS_FOGCOLOR, colour);
    }
}

}  // namespace plume
