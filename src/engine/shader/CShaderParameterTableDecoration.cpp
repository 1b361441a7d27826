/*
 * Keeps a decoration and its parameter table in one block of memory. ObjectSize gives the bytes
 * for both, and Construct needs a block at least that large: it builds the decoration at the front
 * and the table OBJECT_BYTES behind it. A size of zero means there is no table to build, and
 * Construct then returns null.
 */
#include "engine/shader/CShaderParameterTableDecoration.h"
#include "engine/shader/ShaderNameHash.h"

#include "engine/shader/CShaderFile.h"
#include "engine/shader/CShaderParameterDeclaration.h"

#include <cstring>
#include <new>

namespace plume {
namespace {

// Rounded up to a multiple of 16, so the table keeps the 16-byte alignment of the block; a sum of
// 72 becomes 80.
constexpr uint32_t OBJECT_BYTES = (sizeof(CShaderDecoration) + 64 + 15) & ~15u;

}  // namespace

const S_SHADER_DECORATION_TYPE CShaderParameterTableDecoration::TYPE = {
    CShaderParameterDeclaration::TYPE_KEY, CShaderParameterDeclaration::TYPE_NAME,
    &CShaderParameterTableDecoration::MeasureValue, &CShaderParameterTableDecoration::ObjectSize,
    &CShaderParameterTableDecoration::Construct};

static_assert(sizeof(CShaderParameterTableDecoration) <= OBJECT_BYTES);

CShaderParameterTableDecoration::~CShaderParameterTableDecoration() {
    if (m_table != nullptr)
        m_table->Release();
}

bool CShaderParameterTableDecoration::Accepts(const char* name, uint32_t hash) const {
    // The hash rejects most names cheaply; strcmp settles collisions.
    return hash == m_nameHash && std::strcmp(name, CShaderParameterDeclaration::TYPE_NAME) == 0;
}

uint32_t CShaderParameterTableDecoration::MeasureValue(const CShaderFile&, uint32_t) { return 1; }

uint32_t CShaderParameterTableDecoration::ObjectSize(const CShaderFile& file, uint32_t declaration) {
    const uint32_t table = CShaderParameterDeclaration::Measure(file, declaration);
    return table == 0 ? 0 : OBJECT_BYTES + table;
}

CShaderDecoration* CShaderParameterTableDecoration::Construct(void* memory, const CShaderFile& file,
                                                              uint32_t declaration) {
    if (memory == nullptr || ObjectSize(file, declaration) == 0)
        return nullptr;
    auto* decoration = new (memory) CShaderParameterTableDecoration();
    decoration->m_table =
        CShaderParameterDeclaration::Build(static_cast<uint8_t*>(memory) + OBJECT_BYTES, file, declaration);
    decoration->m_nameHash = HashOf(CShaderParameterDeclaration::TYPE_NAME);
    // Construct does not free memory on failure, it only ends the object's lifetime; the
    // destructor skips the null table.
    if (decoration->m_table == nullptr) {
        decoration->~CShaderParameterTableDecoration();
        return nullptr;
    }
    return decoration;
}

}  // namespace plume
