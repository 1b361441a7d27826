/*
 * Ties a compiled program, its constant lookup and its constant binding into one allocated object.
 * Create consumes the caller's program reference even when it fails, and Destroy undoes whatever
 * part was built.
 */
#include "engine/shader/CShaderPassProgram.h"

#include "engine/gfx/CDX9HLShader.h"
#include "engine/memory/MemoryTypes.h"

#include <new>

namespace plume {

CShaderPassProgram* CShaderPassProgram::Create(CDX9ShaderConstTable* program, bool pixel, uint32_t entryCount,
                                               IMemoryAllocator* allocator) {
    if (program == nullptr)
        return nullptr;
    const S_ALLOC_ATTR attr(USAGE_TAG_SHADER);
    void* memory = allocator != nullptr ? allocator->Allocate(sizeof(CShaderPassProgram), &attr) : nullptr;
    if (memory == nullptr) {
        program->Release();
        return nullptr;
    }
    auto* pass = new (memory) CShaderPassProgram(program, pixel, allocator);
    // The binding receives the address of a member, so the pass must already stand at its final
    // place.
    pass->m_binding = CShaderConstantBinding::Create(entryCount, &pass->m_constants, allocator);
    if (pass->m_binding == nullptr) {
        pass->Destroy();
        return nullptr;
    }
    return pass;
}

void CShaderPassProgram::Destroy() {
    if (m_binding != nullptr)
        m_binding->Destroy();
    if (m_program != nullptr)
        m_program->Release();
    // Copied out first because the member cannot be read after the destructor.
    IMemoryAllocator* allocator = m_allocator;
    this->~CShaderPassProgram();
    allocator->Free(this);
}

}  // namespace plume
