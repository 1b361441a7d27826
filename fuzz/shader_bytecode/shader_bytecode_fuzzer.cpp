// Feeds arbitrary bytes to the shader translator and the constant-table reader, then exercises every
// constant's setters on a recording device.
#include "platform/gfx/ConstantTable.h"
#include "platform/gfx/RecordingDevice.h"

#include <cstddef>
#include <cstdint>

using namespace platform::gfx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RecordingDevice* device = RecordingDevice::Create(PresentParameters{});
    IConstantTable* table = nullptr;
    // Input without a readable constant table stops here, so the shader creation further down sees
    // only bytes this reader has accepted.
    if (Failed(GetShaderConstantTable(data, size, &table))) return 0;
    const float values[64] = {1, 2, 3, 4};
    const Matrix matrix;
    // At most 64 constants are set, which bounds the work when a table declares thousands.
    for (uint32_t i = 0; i < table->GetConstantCount() && i < 64; ++i) {
        const ConstantHandle handle = table->GetConstant(0, i);
        // The count passed equals the length of the array, whose elements after the first four are
        // zero.
        table->SetFloatArray(device, handle, values, 64);
        table->SetMatrix(device, handle, &matrix);
        table->SetBool(device, handle, true);
        table->SetVector(device, table->GetConstantElement(handle, 1), reinterpret_cast<const Vector4*>(values));
    }
    table->Release();
    device->Calls();
    IVertexShader* vs = nullptr;
    // The same bytes are offered as both shader kinds, and a shader is released only when its
    // creation succeeded.
    if (Succeeded(device->CreateVertexShader(data, size, &vs))) vs->Release();
    IPixelShader* ps = nullptr;
    if (Succeeded(device->CreatePixelShader(data, size, &ps))) ps->Release();
    return 0;
}
