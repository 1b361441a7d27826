#pragma once
#include "engine/memory/IMemoryAllocator.h"
#include "engine/shader/IShaderConstantTarget.h"

#include <cstdint>

namespace plume {

class CShaderParameterTable;

// Where one constant slot of a compiled pass shader lives: its constant-table handle (0: the shader does not
// read it), its register word (bits 0-15; 0xFFFF: none) and the number of elements the shader uses (bits
// 16-31).
struct S_SHADER_CONSTANT_BINDING_ENTRY {
    uint32_t handle;
    uint32_t registerAndElements;

    uint16_t RegisterWord() const { return static_cast<uint16_t>(registerAndElements & 0xFFFF); }
    uint16_t Elements() const { return static_cast<uint16_t>(registerAndElements >> 16); }
};
static_assert(sizeof(S_SHADER_CONSTANT_BINDING_ENTRY) == 8);

// The constants of one compiled pass shader, one entry per parameter slot of the tables bound to it (the
// state manager's groups, the shared parameters a file selects, then the shader's own and shared tables).
// One allocation: this header, then the entries.
class CShaderConstantBinding {
public:
    // Null when memory is short. The shader object identifies the compiled shader (its constant lookup);
    // the binding does not own it.
    static CShaderConstantBinding* Create(uint32_t entryCount, IShaderConstantLookup* shader,
                                          IMemoryAllocator* allocator);
    void Destroy();

    // Fills the entries from first on for each parameter of the table whose vertex (pixel) slot is not
    // negative and whose bit is set in mask, in slot order; stops when the entries run out. Answers the
    // slot after the last one filled.
    uint32_t FillVertexEntries(const CShaderParameterTable& table, uint32_t first, uint64_t mask);
    uint32_t FillPixelEntries(const CShaderParameterTable& table, uint32_t first, uint64_t mask);

    IShaderConstantLookup* Shader() const { return m_shader; }
    uint32_t EntryCount() const { return m_entryCount; }
    S_SHADER_CONSTANT_BINDING_ENTRY* Entries() { return reinterpret_cast<S_SHADER_CONSTANT_BINDING_ENTRY*>(this + 1); }
    const S_SHADER_CONSTANT_BINDING_ENTRY* Entries() const {
        return reinterpret_cast<const S_SHADER_CONSTANT_BINDING_ENTRY*>(this + 1);
    }

private:
    CShaderConstantBinding(uint32_t entryCount, IShaderConstantLookup* shader, IMemoryAllocator* allocator)
        : m_shader(shader), m_allocator(allocator), m_entryCount(entryCount) {}
    uint32_t Fill(const CShaderParameterTable& table, uint32_t first, uint64_t mask, bool pixel);

    IShaderConstantLookup* m_shader;
    IMemoryAllocator* m_allocator;
    uint32_t m_entryCount;
    uint32_t m_reserved = 0;
};
static_assert(sizeof(CShaderConstantBinding) % 8 == 0);

}  // namespace plume
