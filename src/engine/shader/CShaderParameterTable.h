#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/shader/IShaderConstantTarget.h"

#include <cstddef>
#include <cstdint>

namespace plume {

class CShaderConstantBinding;

enum E_SHADER_PARAM_TYPE : uint16_t {
    SHADER_PARAM_NONE = 0,
    SHADER_PARAM_FLOAT = 1,
    SHADER_PARAM_FLOAT2 = 2,
    SHADER_PARAM_FLOAT3 = 3,
    SHADER_PARAM_FLOAT4 = 4,
    SHADER_PARAM_INT = 5,
    SHADER_PARAM_BOOL = 6,
    SHADER_PARAM_MATRIX = 7,
};

// Bytes of one element of each parameter type.
uint32_t ShaderParamElementSize(uint32_t type);

enum E_SHADER_PARAM_USE : uint8_t {
    SHADER_PARAM_USE_VERTEX = 1,
    SHADER_PARAM_USE_PIXEL = 2,
};

enum E_SHADER_PARAM_STORAGE : uint16_t {
    SHADER_STORAGE_NONE = 0,
    SHADER_STORAGE_INLINE = 1,
    SHADER_STORAGE_CALLER = 2,
    SHADER_STORAGE_CALLER_ALT = 4,
};

inline constexpr uint16_t SHADER_NO_REGISTER = 0xFFFF;
inline constexpr uint32_t SHADER_MAX_PARAMETERS = 64;  // one bit each in the 64-bit masks

// One named parameter of a table description.
struct S_SHADER_PARAM_DESC {
    const char* name;
    uint8_t use;          // E_SHADER_PARAM_USE bits
    uint8_t type;         // E_SHADER_PARAM_TYPE
    uint16_t arrayLength; // 0: scalar
};

// A name list of a table description; lists chain to the earlier ones (lower indices).
struct S_SHADER_PARAM_NAME_LIST {
    const S_SHADER_PARAM_NAME_LIST* next;
    uint32_t firstIndex;
    uint32_t count;
    const S_SHADER_PARAM_DESC* entries;
};

// One parameter: where the bound shaders read it, its type, its value (inline or in caller storage), the
// elements that must be sent and how many the bound shaders use.
struct S_SHADER_PARAMETER {
    uint32_t vertexHandle;  // 0: none
    uint32_t pixelHandle;
    uint16_t vertexRegister;  // register set << 12 | index; 0xFFFF: none
    uint16_t pixelRegister;
    uint16_t type;
    uint16_t storage;  // E_SHADER_PARAM_STORAGE
    uint16_t arrayLength;
    uint16_t dirtyStart;
    uint16_t dirtyLength;
    uint16_t vertexUsed;
    uint16_t pixelUsed;
    int16_t vertexSlot;  // -1: not used by vertex shaders
    int16_t pixelSlot;
    uint16_t reserved;
    union {
        alignas(8) uint8_t inlineValue[16];
        struct {
            void* pointer;
            uint32_t bytes;
            uint16_t zero;
            uint16_t reserved;
        } external;
    };

    bool HasStorage() const { return storage != SHADER_STORAGE_NONE; }
    bool HasPointer() const { return storage == SHADER_STORAGE_CALLER || storage == SHADER_STORAGE_CALLER_ALT; }
    // The value bytes: the inline value or the caller's storage (null without storage).
    const void* Data() const;
    void* Data();
};
static_assert(sizeof(S_SHADER_PARAMETER) == 48);
static_assert(offsetof(S_SHADER_PARAMETER, inlineValue) == 32);

// A table of shader parameters built in storage the creator provides: a 64-bit dirty mask, a 64-bit active
// mask (read by the bound vertex or pixel shader), and one record per parameter of the description.
// Setting a value marks it dirty; UploadDirty sends what is dirty and active to the bound shaders.
class CShaderParameterTable {
public:
    // Storage bytes a table of this description needs (0 for more than 64 parameters).
    static uint32_t RequiredSize(const S_SHADER_PARAM_NAME_LIST* description);
    // Builds the table in storage (at least RequiredSize bytes, 16-byte aligned); null for a description
    // of more than 64 parameters.
    static CShaderParameterTable* Create(void* storage, const S_SHADER_PARAM_NAME_LIST* description);

    // Handle bits: 0-7 index hint, 8-13 position in its name list, 14 and up: the table.
    int32_t FindParameter(uint32_t handle, const char* name) const;
    // The handle of a name (index | position << 8), trying the hints of handle first; -1 when absent.
    int32_t LookupHandle(uint32_t handle, const char* name) const;
    const char* ParameterName(uint32_t index) const;

    void SetFloat(uint32_t index, float value);
    void SetFloat2(uint32_t index, const float* value);
    void SetFloat3(uint32_t index, const float* value);
    void SetFloat4(uint32_t index, const float* value);
    void SetIntOrBool(uint32_t index, int32_t value);
    void SetMatrix(uint32_t index, const float* matrix);
    void SetValue(uint32_t index, uint32_t type, const void* value);
    // Array setters copy only what fits in both the source count and the parameter's storage.
    void SetArray(uint32_t index, uint32_t type, uint32_t count, const void* data);
    void SetIntArray(uint32_t index, uint32_t start, uint32_t count, const int32_t* data);
    void SetVectorArray(uint32_t index, uint32_t start, uint32_t count, const float* data);
    // Caller storage for arrays and matrices (kind 2 or 4); a null pointer with 0 bytes detaches it.
    bool AttachStorage(uint32_t index, void* pointer, uint32_t bytes, uint16_t kind = SHADER_STORAGE_CALLER);

    void MarkAllDirty();
    void MarkDirtyRange(uint32_t index, uint32_t start, uint32_t count);
    void MarkDirty(uint32_t index) { m_dirty |= 1ull << index; }

    // Takes the handles and registers of the bound shader from binding entries first + slot.
    void BindVertexConstants(const CShaderConstantBinding* binding, uint32_t first, bool force);
    void BindPixelConstants(const CShaderConstantBinding* binding, uint32_t first, bool force);
    // Shared table: the parameters the shader file's mask selects get consecutive slots.
    void AssignSharedSlots(uint64_t mask);

    // Sends every parameter dirty in mask and active, in ascending order, and clears what it sent.
    void UploadDirty(IShaderConstantTarget* target, uint64_t mask);

    uint64_t DirtyMask() const { return m_dirty; }
    void ClearDirty(uint64_t mask) { m_dirty &= ~mask; }
    uint64_t ActiveMask() const { return m_active; }
    uint64_t AllowedMask() const { return m_allowed; }
    uint32_t ParameterCount() const { return m_count; }
    uint32_t VertexSlotCount() const { return m_vertexSlots; }
    uint32_t PixelSlotCount() const { return m_pixelSlots; }
    const void* BoundShader() const { return m_boundShader; }
    const S_SHADER_PARAM_NAME_LIST* Description() const { return m_description; }

    S_SHADER_PARAMETER& Parameter(uint32_t index) { return Records()[index]; }
    const S_SHADER_PARAMETER& Parameter(uint32_t index) const { return Records()[index]; }

    // Reference count (1 at creation); the last Release frees owned storage.
    void AddRef() { ++m_refCount; }
    int32_t Release();
    int32_t GetRefCount() const { return m_refCount; }
    void SetOwningAllocator(IMemoryAllocator* allocator) { m_owningAllocator = allocator; }

private:
    CShaderParameterTable() = default;

    S_SHADER_PARAMETER* Records() { return reinterpret_cast<S_SHADER_PARAMETER*>(this + 1); }
    const S_SHADER_PARAMETER* Records() const { return reinterpret_cast<const S_SHADER_PARAMETER*>(this + 1); }
    const S_SHADER_PARAM_DESC* DescOf(uint32_t index) const;
    void SetFloat4Part(uint32_t index, const float* value, uint32_t count);
    void FillRecords(const S_SHADER_PARAM_NAME_LIST* list);
    void WidenDirtyRange(S_SHADER_PARAMETER& parameter, uint32_t start, uint32_t end);
    uint32_t StorageElements(const S_SHADER_PARAMETER& parameter) const;
    void BindConstants(const CShaderConstantBinding* binding, uint32_t first, bool force, bool pixel);
    void UploadByHandle(IShaderConstantTarget* target, const S_SHADER_PARAMETER& parameter, bool pixel) const;
    void UploadByRegister(IShaderConstantTarget* target, const S_SHADER_PARAMETER& parameter, bool pixel) const;

    uint64_t m_dirty = 0;
    uint64_t m_active = 0;
    uint64_t m_allowed = ~0ull;
    const void* m_boundShader = nullptr;
    const S_SHADER_PARAM_NAME_LIST* m_description = nullptr;
    IMemoryAllocator* m_owningAllocator = nullptr;
    int32_t m_refCount = 1;
    uint32_t m_count = 0;
    uint16_t m_vertexSlots = 0;
    uint16_t m_pixelSlots = 0;
    uint16_t m_sharedListLength = 0;
    uint16_t m_reserved = 0;
};
static_assert(sizeof(CShaderParameterTable) % 16 == 0);

}  // namespace plume
