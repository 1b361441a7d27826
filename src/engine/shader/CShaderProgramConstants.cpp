/*
 * Looks up a constant by name in the program's constant table and packs its location into one
 * 16-bit word, set in the top four bits and index in the lower twelve: set 2, index 5 gives
 * 0x2005. The outputs are written only on success.
 */
#include "engine/shader/CShaderProgramConstants.h"

#include "engine/gfx/CDX9HLShader.h"

#include <algorithm>

namespace plume {

bool CShaderProgramConstants::FindConstant(const char* name, uint32_t* handle, uint16_t* registerWord,
                                           uint16_t* elements) {
    platform::gfx::IConstantTable* table = m_program != nullptr ? m_program->GetConstantTable() : nullptr;
    if (table == nullptr || name == nullptr)
        return false;
    const platform::gfx::ConstantHandle constant = table->GetConstantByName(0, name);
    // The handle is returned in 32 bits, so a wider one is refused rather than cut off.
    if (constant == 0 || constant > 0xFFFFFFFFu)
        return false;
    platform::gfx::ConstantDesc desc;
    uint32_t count = 1;
    if (table->GetConstantDesc(constant, &desc, &count) != platform::gfx::D3D_OK ||
        desc.registerSet == platform::gfx::REGSET_SAMPLER)
        return false;
    *handle = static_cast<uint32_t>(constant);
    // Register sets of the word: 0 bool, 1 int, 2 float (the constant table's own numbering).
    *registerWord = static_cast<uint16_t>((static_cast<uint32_t>(desc.registerSet) & 0xF) << 12 |
                                          (desc.registerIndex & 0x0FFF));
    *elements = static_cast<uint16_t>(std::min<uint32_t>(desc.elements, 0xFFFF));
    return true;
}

}  // namespace plume
