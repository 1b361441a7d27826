/*
 * Turns a parameter table declared in a loaded shader file into a live CShaderParameterTable.
 * Measure checks the items and answers the storage size; Build relies on the same check, lays
 * table, name list and descriptions one after the other in the caller's block, and passes the list
 * to CShaderParameterTable::Create.
 */
#include "engine/shader/CShaderParameterDeclaration.h"
#include "engine/system/ByteMath.h"

#include "engine/shader/CShaderFile.h"

#include <cstring>
#include <new>

namespace plume {
namespace {

// Copied byte for byte from the file, so the field order and the size of 8 must not change.
struct Item {
    uint8_t use;
    uint8_t type;
    uint16_t arrayLength;
    uint32_t nameOffset;
};
static_assert(sizeof(Item) == 8);

// The item's name inside the first part, or null.
const char* NameOf(const CShaderFile& file, uint32_t index, const Item& item) {
    const auto* declaration = reinterpret_cast<const uint8_t*>(&file.Declaration(index));
    // The sum is 64-bit so that a huge nameOffset cannot wrap round to a position inside the file.
    const uint64_t at = uint64_t(declaration - file.FirstPart()) + item.nameOffset;
    const uint32_t size = file.Header().firstPartSize;
    if (at >= size || std::memchr(file.FirstPart() + at, 0, size - at) == nullptr)
        return nullptr;
    return reinterpret_cast<const char*>(file.FirstPart() + at);
}

Item ItemOf(const CShaderFile& file, uint32_t index, uint32_t item) {
    Item value;
    const auto* declaration = reinterpret_cast<const uint8_t*>(&file.Declaration(index));
    // Items follow the 12-byte header: item 2 starts at 12 + 16 = 28. The copy needs no alignment
    // in the file.
    std::memcpy(&value, declaration + sizeof(S_SHADER_DECLARATION_HEADER) + 8 * item, sizeof(value));
    return value;
}

}  // namespace

bool CShaderParameterDeclaration::IsParameterTable(const CShaderFile& file, uint32_t index) {
    return index < file.GetDeclarationCount() && file.Declaration(index).typeKey == TYPE_KEY &&
           std::strcmp(file.DeclarationTypeName(index), TYPE_NAME) == 0;
}

uint32_t CShaderParameterDeclaration::Measure(const CShaderFile& file, uint32_t index) {
    if (!IsParameterTable(file, index))
        return 0;
    const uint32_t count = file.Declaration(index).n;
    if (count == 0 || count > SHADER_MAX_PARAMETERS)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Item item = ItemOf(file, index, i);
        if (item.type < SHADER_PARAM_FLOAT || item.type > SHADER_PARAM_MATRIX || NameOf(file, index, item) == nullptr)
            return 0;
    }
    // RequiredSize reads just firstIndex and count, so the list can do without entries here.
    S_SHADER_PARAM_NAME_LIST list{nullptr, 0, count, nullptr};
    return Align16(CShaderParameterTable::RequiredSize(&list)) + Align16(sizeof(S_SHADER_PARAM_NAME_LIST)) +
           Align16(count * sizeof(S_SHADER_PARAM_DESC));
}

CShaderParameterTable* CShaderParameterDeclaration::Build(void* storage, const CShaderFile& file, uint32_t index) {
    if (storage == nullptr || Measure(file, index) == 0)
        return nullptr;
    const uint32_t count = file.Declaration(index).n;
    S_SHADER_PARAM_NAME_LIST probe{nullptr, 0, count, nullptr};
    auto* bytes = static_cast<uint8_t*>(storage);
    const uint32_t tableBytes = Align16(CShaderParameterTable::RequiredSize(&probe));
    auto* list = new (bytes + tableBytes) S_SHADER_PARAM_NAME_LIST{};
    auto* entries = reinterpret_cast<S_SHADER_PARAM_DESC*>(bytes + tableBytes +
                                                           Align16(sizeof(S_SHADER_PARAM_NAME_LIST)));
    for (uint32_t i = 0; i < count; ++i) {
        const Item item = ItemOf(file, index, i);
        new (&entries[i]) S_SHADER_PARAM_DESC{NameOf(file, index, item), item.use, item.type, item.arrayLength};
    }
    *list = {nullptr, 0, count, entries};
    // The table keeps the pointer to the list, which is why the list lives in the same storage and
    // is filled before this call.
    return CShaderParameterTable::Create(storage, list);
}

}  // namespace plume
