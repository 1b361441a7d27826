#pragma once
#include "engine/shader/CShaderConstantBinding.h"
#include "engine/shader/CShaderProgramConstants.h"
#include "engine/memory/IMemoryAllocator.h"

namespace plume {

class CDX9ShaderConstTable;

// One compiled pass program of a shader (vertex or pixel) with its constants and the binding of its
// constant slots to the parameter tables. Holds one reference on the program.
class CShaderPassProgram {
public:
    // Takes over the caller's reference on program. Null when memory is short (the program is released).
    static CShaderPassProgram* Create(CDX9ShaderConstTable* program, bool pixel, uint32_t entryCount,
                                      IMemoryAllocator* allocator);
    void Destroy();

    CDX9ShaderConstTable* Program() const { return m_program; }
    bool IsPixel() const { return m_pixel; }
    CShaderConstantBinding* Binding() const { return m_binding; }
    CShaderProgramConstants& Constants() { return m_constants; }

private:
    CShaderPassProgram(CDX9ShaderConstTable* program, bool pixel, IMemoryAllocator* allocator)
        : m_program(program), m_pixel(pixel), m_constants(program), m_allocator(allocator) {}

    CDX9ShaderConstTable* m_program;
    bool m_pixel;
    CShaderProgramConstants m_constants;
    CShaderConstantBinding* m_binding = nullptr;
    IMemoryAllocator* m_allocator;
};

}  // namespace plume
