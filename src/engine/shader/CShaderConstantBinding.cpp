/*
 * Maps the parameter slots of several tables to the registers one compiled shader gives them, in a
 * single block that holds the header and its entries. The slot a fill returns can be the start of
 * the next fill, which packs the tables back to back in call order.
 */
#include "engine/shader/CShaderConstantBinding.h"

#include "engine/shader/CShaderParameterTable.h"
#include "engine/memory/MemoryTypes.h"

#include <new>

namespace plume {

CShaderConstantBinding* CShaderConstantBinding::Create(uint32_t entryCount, IShaderConstantLookup* shader,
                                                       IMemoryAllocator* allocator) {
    // The limit keeps the 32-bit size from wrapping: 65535 entries of 8 bytes are 524280 bytes
    // plus the header.
    if (allocator == nullptr || entryCount > 0xFFFF)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    const uint32_t size =
        static_cast<uint32_t>(sizeof(CShaderConstantBinding) + entryCount * sizeof(S_SHADER_CONSTANT_BINDING_ENTRY));
    void* memory = allocator->AllocateZeroed(size, &attr);
    if (memory == nullptr)
        return nullptr;
    auto* binding = new (memory) CShaderConstantBinding(entryCount, shader, allocator);
    // Slots that no fill reaches keep this "not read" state.
    for (uint32_t i = 0; i < entryCount; ++i)
        binding->Entries()[i] = {0, SHADER_NO_REGISTER};
    return binding;
}

void CShaderConstantBinding::Destroy() {
    // Copied out first, because the member's lifetime ends with the destructor.
    IMemoryAllocator* allocator = m_allocator;
    this->~CShaderConstantBinding();
    allocator->Free(this);
}

uint32_t CShaderConstantBinding::FillVertexEntries(const CShaderParameterTable& table, uint32_t first, uint64_t mask) {
    return Fill(table, first, mask, false);
}

uint32_t CShaderConstantBinding::FillPixelEntries(const CShaderParameterTable& table, uint32_t first, uint64_t mask) {
    return Fill(table, first, mask, true);
}

uint32_t CShaderConstantBinding::Fill(const CShaderParameterTable& table, uint32_t first, uint64_t mask, bool pixel) {
    uint32_t next = first;
    for (uint32_t i = 0; i < table.ParameterCount() && i < SHADER_MAX_PARAMETERS; ++i) {
        const S_SHADER_PARAMETER& p = table.Parameter(i);
        // A skipped parameter uses up no entry: with first 4 and mask 0b101, parameters 0 and 2
        // land in entries 4 and 5.
        if ((pixel ? p.pixelSlot : p.vertexSlot) < 0 || (mask & (1ull << i)) == 0)
            continue;
        if (next >= m_entryCount)
            break;
        uint32_t handle = 0;
        uint16_t word = SHADER_NO_REGISTER;
        uint16_t elements = 0;
        // A parameter the shader lacks still takes its entry, so later slots do not shift from
        // shader to shader.
        if (m_shader == nullptr || !m_shader->FindConstant(table.ParameterName(i), &handle, &word, &elements)) {
            handle = 0;
            word = SHADER_NO_REGISTER;
            elements = 0;
        }
        // Register word 5 with 4 elements packs to 0x00040005.
        Entries()[next++] = {handle, uint32_t{word} | uint32_t{elements} << 16};
    }
    return next;
}

}  // namespace plume
