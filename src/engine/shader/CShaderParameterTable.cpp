/*
 * Holds the values of shader parameters on the CPU and sends them to a constant target. Create
 * builds one record per parameter behind the table object from a chain of name lists. Setters
 * store a value and mark its record dirty, the Bind calls match the records' vertex and pixel
 * slots with the constants of a shader, and UploadDirty sends the active records and clears their
 * dirty state. The dirty, active and allowed masks carry one bit per parameter index, and an array
 * also has a dirty range of elements.
 */
#include "engine/shader/CShaderParameterTable.h"

#include "engine/shader/CShaderConstantBinding.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plume {
namespace {

// Bytes per element, indexed by parameter type. Bools take 4 bytes because they are stored as
// 32-bit integers; entry 0 belongs to no type and stays 0.
constexpr uint32_t ELEMENT_SIZES[8] = {0, 4, 8, 12, 16, 4, 4, 64};

// The first list of the chain is the newest and ends the index range, so its end is the total:
// firstIndex 5 with count 3 gives 8 parameters.
uint32_t CountOf(const S_SHADER_PARAM_NAME_LIST* description) {
    return description == nullptr ? 0 : description->firstIndex + description->count;
}

bool IsIntOrBool(uint32_t type) { return type == SHADER_PARAM_INT || type == SHADER_PARAM_BOOL; }

// Int and bool arrays of up to 4 elements keep their values inline.
bool IsInlineArray(uint32_t type, uint32_t length) { return IsIntOrBool(type) && length > 0 && length <= 4; }

// Compares by value, not by bits: -0 equals +0, and a stored NaN makes the next set count as a
// change.
bool FloatsEqual(const float* a, const float* b, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (!(a[i] == b[i]))  // unordered (NaN) counts as different
            return false;
    return true;
}

// A register word packs the index in the low 12 bits and the register set in the top 4: 0x2005 is
// register 5 of set 2.
uint16_t RegisterIndex(uint16_t word) { return word & 0x0FFF; }
uint16_t RegisterSet(uint16_t word) { return word >> 12; }

}  // namespace

// An unknown type answers 0; StorageElements and SetArray test for that before they divide by the
// size.
uint32_t ShaderParamElementSize(uint32_t type) { return type < 8 ? ELEMENT_SIZES[type] : 0; }

// Null means that the parameter has no value yet, and the upload methods then send nothing for it.
const void* S_SHADER_PARAMETER::Data() const {
    if (storage == SHADER_STORAGE_INLINE)
        return inlineValue;
    if (HasPointer())
        return external.pointer;
    return nullptr;
}

void* S_SHADER_PARAMETER::Data() { return const_cast<void*>(static_cast<const S_SHADER_PARAMETER*>(this)->Data()); }

// 0 reports too many parameters. A null description is valid and gives the size of a table without
// records.
uint32_t CShaderParameterTable::RequiredSize(const S_SHADER_PARAM_NAME_LIST* description) {
    const uint32_t count = CountOf(description);
    if (count > SHADER_MAX_PARAMETERS)
        return 0;
    return static_cast<uint32_t>(sizeof(CShaderParameterTable) + count * sizeof(S_SHADER_PARAMETER));
}

// The storage must hold RequiredSize bytes. The description is kept by pointer, not copied, so the
// whole chain of lists has to outlive the table.
CShaderParameterTable* CShaderParameterTable::Create(void* storage, const S_SHADER_PARAM_NAME_LIST* description) {
    if (storage == nullptr || CountOf(description) > SHADER_MAX_PARAMETERS)
        return nullptr;
    auto* table = new (storage) CShaderParameterTable();
    table->m_description = description;
    table->m_count = CountOf(description);
    // Zero bytes give each record null handles, an empty dirty range and a zero inline value;
    // FillRecords then sets just the fields that start differently.
    std::memset(static_cast<void*>(table->Records()), 0, table->m_count * sizeof(S_SHADER_PARAMETER));
    table->FillRecords(description);
    return table;
}

// Recurses to the end of the chain before it fills anything, because the slot counters run on from
// list to list and the numbering depends on this order.
void CShaderParameterTable::FillRecords(const S_SHADER_PARAM_NAME_LIST* list) {
    if (list == nullptr)
        return;
    FillRecords(list->next);  // oldest list first
    for (uint32_t i = 0; i < list->count; ++i) {
        const S_SHADER_PARAM_DESC& desc = list->entries[i];
        S_SHADER_PARAMETER& p = Records()[list->firstIndex + i];
        p.vertexRegister = SHADER_NO_REGISTER;
        p.pixelRegister = SHADER_NO_REGISTER;
        p.type = desc.type;
        p.arrayLength = desc.arrayLength;
        // Scalars up to 16 bytes live in the record itself. A matrix needs 64 bytes, so it starts
        // without storage, like the longer arrays, until AttachStorage gives it some.
        const bool inlineScalar = desc.arrayLength == 0 && desc.type >= SHADER_PARAM_FLOAT &&
                                  desc.type <= SHADER_PARAM_BOOL;
        p.storage = (inlineScalar || IsInlineArray(desc.type, desc.arrayLength)) ? SHADER_STORAGE_INLINE
                                                                                 : SHADER_STORAGE_NONE;
        // Each stage numbers just the parameters it uses. With both counters at 0, three
        // parameters used by vertex, both and pixel get vertex slots 0, 1, -1 and pixel slots -1,
        // 0, 1.
        p.vertexSlot = (desc.use & SHADER_PARAM_USE_VERTEX) != 0 ? static_cast<int16_t>(m_vertexSlots++) : -1;
        p.pixelSlot = (desc.use & SHADER_PARAM_USE_PIXEL) != 0 ? static_cast<int16_t>(m_pixelSlots++) : -1;
    }
}

// Finds the list whose index range holds the parameter: with firstIndex 5 and count 3, index 7 is
// entry 2. Null when no list covers the index.
const S_SHADER_PARAM_DESC* CShaderParameterTable::DescOf(uint32_t index) const {
    for (const S_SHADER_PARAM_NAME_LIST* list = m_description; list != nullptr; list = list->next)
        if (index >= list->firstIndex && index < list->firstIndex + list->count)
            return &list->entries[index - list->firstIndex];
    return nullptr;
}

const char* CShaderParameterTable::ParameterName(uint32_t index) const {
    const S_SHADER_PARAM_DESC* desc = DescOf(index);
    return desc != nullptr ? desc->name : nullptr;
}

// The low 8 bits of a handle are a parameter index, bits 8 to 13 a position within a list. Without
// a name the index alone decides; with one, the name must match at the index or at that position.
// There is no search through all names here, LookupHandle does that.
int32_t CShaderParameterTable::FindParameter(uint32_t handle, const char* name) const {
    const uint32_t index = handle & 0xFF;
    if (index < m_count) {
        if (name == nullptr)
            return static_cast<int32_t>(index);
        const char* stored = ParameterName(index);
        if (stored != nullptr && std::strcmp(stored, name) == 0)
            return static_cast<int32_t>(index);
    }
    if (name == nullptr)
        return -1;
    // The position still finds the parameter when its list starts at another index in this table.
    // Handle 0x0207 means index 7, position 2; if the list now starts at 9, the answer is 11.
    const uint32_t position = (handle >> 8) & 0x3F;
    for (const S_SHADER_PARAM_NAME_LIST* list = m_description; list != nullptr; list = list->next)
        if (position < list->count && std::strcmp(list->entries[position].name, name) == 0)
            return static_cast<int32_t>(list->firstIndex + position);
    return -1;
}

// Answers a handle that fits this table, trying the cheap guesses from the old handle first and
// comparing every name last. -1 when the name is unknown or null.
int32_t CShaderParameterTable::LookupHandle(uint32_t handle, const char* name) const {
    if (name == nullptr)
        return -1;
    auto handleOf = [](const S_SHADER_PARAM_NAME_LIST* list, uint32_t position) {
        // Shifting binds tighter than the or: firstIndex 5 and position 2 give 7 | 0x200 = 0x207.
        return static_cast<int32_t>((list->firstIndex + position) | position << 8);
    };
    const uint32_t index = handle & 0xFF;
    for (const S_SHADER_PARAM_NAME_LIST* list = m_description; list != nullptr; list = list->next)
        if (index >= list->firstIndex && index < list->firstIndex + list->count &&
            std::strcmp(list->entries[index - list->firstIndex].name, name) == 0)
            return handleOf(list, index - list->firstIndex);
    const uint32_t position = (handle >> 8) & 0x3F;
    for (const S_SHADER_PARAM_NAME_LIST* list = m_description; list != nullptr; list = list->next)
        if (position < list->count && std::strcmp(list->entries[position].name, name) == 0)
            return handleOf(list, position);
    // The old handle was no help. Lists are walked from the newest, so in this pass a name that
    // occurs twice resolves to the newer list.
    for (const S_SHADER_PARAM_NAME_LIST* list = m_description; list != nullptr; list = list->next)
        for (uint32_t i = 0; i < list->count; ++i)
            if (std::strcmp(list->entries[i].name, name) == 0)
                return handleOf(list, i);
    return -1;
}

// ---- values ---------------------------------------------------------------------------------------------

void CShaderParameterTable::SetFloat(uint32_t index, float value) { SetFloat4Part(index, &value, 1); }
void CShaderParameterTable::SetFloat2(uint32_t index, const float* value) { SetFloat4Part(index, value, 2); }
void CShaderParameterTable::SetFloat3(uint32_t index, const float* value) { SetFloat4Part(index, value, 3); }
void CShaderParameterTable::SetFloat4(uint32_t index, const float* value) { SetFloat4Part(index, value, 4); }

// Common path of the four float setters. The comparison counts only while the storage is inline,
// since otherwise the inline bytes are not a current value; an equal value then returns without
// touching the dirty state, which saves an upload.
void CShaderParameterTable::SetFloat4Part(uint32_t index, const float* value, uint32_t count) {
    if (index >= m_count)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    float* stored = reinterpret_cast<float*>(p.inlineValue);
    if (p.storage == SHADER_STORAGE_INLINE && FloatsEqual(stored, value, count))
        return;
    std::memcpy(stored, value, count * sizeof(float));
    p.storage = SHADER_STORAGE_INLINE;
    MarkDirty(index);
}

// Works like SetFloat4Part for one 32-bit integer. Bools are compared as integers, so a change
// from 1 to 2 marks the parameter dirty although both are true.
void CShaderParameterTable::SetIntOrBool(uint32_t index, int32_t value) {
    if (index >= m_count)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    int32_t stored;
    std::memcpy(&stored, p.inlineValue, sizeof(stored));
    if (p.storage == SHADER_STORAGE_INLINE && stored == value)
        return;
    std::memcpy(p.inlineValue, &value, sizeof(value));
    p.storage = SHADER_STORAGE_INLINE;
    MarkDirty(index);
}

// Writes through to the memory given to AttachStorage; without at least 64 bytes there the call
// does nothing.
void CShaderParameterTable::SetMatrix(uint32_t index, const float* matrix) {
    if (index >= m_count)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    if (!p.HasPointer() || p.external.bytes < 64)
        return;  // a matrix needs caller storage
    auto* stored = static_cast<float*>(p.external.pointer);
    // The comparison reads the caller's memory. If the caller has already written the same matrix
    // there, nothing is marked, and MarkDirtyRange has to announce the change.
    if (FloatsEqual(stored, matrix, 16))
        return;
    std::memcpy(stored, matrix, 64);
    MarkDirty(index);
    // This call writes element 0 of an array, so the range must include [0, 1). A scalar needs no
    // range, since its upload ignores it.
    if (p.arrayLength > 0)
        WidenDirtyRange(p, 0, 1);
}

// Dispatches on the type passed in, not on the type in the record. The value must not be null and
// must hold as many bytes as that type takes; unknown types are ignored.
void CShaderParameterTable::SetValue(uint32_t index, uint32_t type, const void* value) {
    switch (type) {
    case SHADER_PARAM_FLOAT:
        SetFloat(index, *static_cast<const float*>(value));
        break;
    case SHADER_PARAM_FLOAT2:
        SetFloat2(index, static_cast<const float*>(value));
        break;
    case SHADER_PARAM_FLOAT3:
        SetFloat3(index, static_cast<const float*>(value));
        break;
    case SHADER_PARAM_FLOAT4:
        SetFloat4(index, static_cast<const float*>(value));
        break;
    case SHADER_PARAM_INT:
    case SHADER_PARAM_BOOL:
        SetIntOrBool(index, *static_cast<const int32_t*>(value));
        break;
    case SHADER_PARAM_MATRIX:
        SetMatrix(index, static_cast<const float*>(value));
        break;
    default:
        break;
    }
}

// Counts the whole elements that fit the storage, capped by the array length: 100 bytes of FLOAT3
// with length 10 give min(10, 100 / 12) = 8. A scalar has length 0 and therefore answers 0.
uint32_t CShaderParameterTable::StorageElements(const S_SHADER_PARAMETER& p) const {
    const uint32_t size = ShaderParamElementSize(p.type);
    if (size == 0)
        return 0;
    if (p.storage == SHADER_STORAGE_INLINE)
        return std::min<uint32_t>(p.arrayLength, 16 / size);
    if (p.HasPointer())
        return std::min<uint32_t>(p.arrayLength, p.external.bytes / size);
    return 0;
}

// Grows the range to one span over the old and new elements, because a record has room for a
// single range: [2, 4) and [8, 9) become start 2, length 7, so elements 4 to 7 are sent again too.
void CShaderParameterTable::WidenDirtyRange(S_SHADER_PARAMETER& p, uint32_t start, uint32_t end) {
    // The range is stored in 16-bit fields. Start is then limited to end, so the length cannot go
    // below zero.
    end = std::min<uint32_t>(end, 0xFFFF);
    start = std::min(start, end);
    // An empty range is replaced rather than merged; merging would pull in its meaningless start,
    // often 0.
    if (p.dirtyLength == 0) {
        p.dirtyStart = static_cast<uint16_t>(start);
        p.dirtyLength = static_cast<uint16_t>(end - start);
        return;
    }
    const uint32_t newStart = std::min<uint32_t>(p.dirtyStart, start);
    const uint32_t newEnd = std::max<uint32_t>(p.dirtyStart + p.dirtyLength, end);
    p.dirtyStart = static_cast<uint16_t>(newStart);
    p.dirtyLength = static_cast<uint16_t>(newEnd - newStart);
}

// Writes the part of the data that fits and ignores the rest. Scalars have no room by
// StorageElements, so this does nothing for them.
void CShaderParameterTable::SetIntArray(uint32_t index, uint32_t start, uint32_t count, const int32_t* data) {
    if (index >= m_count || data == nullptr)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    const uint32_t room = StorageElements(p);
    if (start >= room)
        return;
    // Safe from wrapping because start is below room by now: room 6, start 4 and count 5 leave 2
    // elements.
    count = std::min(count, room - start);
    auto* stored = static_cast<int32_t*>(p.Data());
    // Inline values are compared one by one, and an unchanged array stays as it was. Caller
    // storage is copied and marked without a comparison.
    if (p.storage == SHADER_STORAGE_INLINE) {
        bool changed = false;
        for (uint32_t i = 0; i < count; ++i)
            if (stored[start + i] != data[i]) {
                stored[start + i] = data[i];
                changed = true;
            }
        if (!changed)
            return;
    } else {
        std::memcpy(stored + start, data, count * sizeof(int32_t));
    }
    MarkDirty(index);
    WidenDirtyRange(p, start, start + count);
}

void CShaderParameterTable::SetVectorArray(uint32_t index, uint32_t start, uint32_t count, const float* data) {
    if (index >= m_count || data == nullptr)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    if (!p.HasPointer())
        return;
    // Elements of 16 bytes whatever the parameter's type, bounded by the storage.
    const uint32_t room = std::min<uint32_t>(p.external.bytes / 16, std::max<uint32_t>(p.arrayLength, 1));
    // A length of 0 counts as 1 in the room above, so a parameter that is no array can still take
    // one vector. With 64 bytes and length 3 the room is min(4, 3) = 3.
    if (start >= room)
        return;
    count = std::min(count, room - start);
    MarkDirty(index);
    WidenDirtyRange(p, start, start + count);
    std::memcpy(static_cast<float*>(p.external.pointer) + 4 * start, data, count * 16);
}

// Replaces an array from element 0. Ints, bools and FLOAT4 go to their own methods; the other
// types are copied whole into caller storage, with the element size taken from the type passed in.
void CShaderParameterTable::SetArray(uint32_t index, uint32_t type, uint32_t count, const void* data) {
    if (index >= m_count || data == nullptr)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    if (IsIntOrBool(type)) {
        SetIntArray(index, 0, count, static_cast<const int32_t*>(data));
        return;
    }
    if (type == SHADER_PARAM_FLOAT4) {
        SetVectorArray(index, 0, count, static_cast<const float*>(data));
        return;
    }
    if (!p.HasPointer())
        return;
    const uint32_t size = ShaderParamElementSize(type);
    if (size == 0)
        return;
    count = std::min(count, std::min<uint32_t>(p.external.bytes / size, std::max<uint32_t>(p.arrayLength, 1)));
    MarkDirty(index);
    // The range restarts at 0 but must not lose a pending tail: an old range [3, 5) and 2 new
    // elements give [0, 5).
    const uint32_t end = std::max<uint32_t>(p.dirtyLength == 0 ? 0 : p.dirtyStart + p.dirtyLength, count);
    p.dirtyStart = 0;
    p.dirtyLength = static_cast<uint16_t>(std::min<uint32_t>(end, 0xFFFF));
    std::memcpy(p.external.pointer, data, count * size);
}

// Gives a matrix or an array too long for the record its memory, or takes it away again when
// pointer is null or bytes is 0. Only the pointer is stored, so the memory must stay valid until
// it is detached or replaced. Attaching does not mark the contents dirty; MarkDirtyRange or
// MarkAllDirty does.
bool CShaderParameterTable::AttachStorage(uint32_t index, void* pointer, uint32_t bytes, uint16_t kind) {
    if (index >= m_count)
        return false;
    S_SHADER_PARAMETER& p = Records()[index];
    const S_SHADER_PARAM_DESC* desc = DescOf(index);
    // Taken from the description because an earlier attach may have changed the length in the
    // record.
    const uint32_t descLength = desc != nullptr ? desc->arrayLength : 0;
    const bool allowed = p.type == SHADER_PARAM_MATRIX || (descLength > 0 && !IsInlineArray(p.type, descLength));
    if (!allowed)
        return false;
    if (pointer != nullptr && bytes != 0) {
        p.storage = kind == SHADER_STORAGE_CALLER_ALT ? SHADER_STORAGE_CALLER_ALT : SHADER_STORAGE_CALLER;
        p.external.pointer = pointer;
        p.external.bytes = bytes;
        p.external.zero = 0;
        // A scalar matrix stays a scalar; arrays take the length the storage holds.
        if (descLength > 0)
            p.arrayLength = static_cast<uint16_t>(std::min<uint32_t>(bytes / ShaderParamElementSize(p.type), 0xFFFF));
        // Trims a pending range to the new length: [2, 10) with 6 elements becomes [2, 6), and a
        // range that starts at or past the end is dropped.
        const uint32_t end = std::min<uint32_t>(p.dirtyStart + p.dirtyLength, p.arrayLength);
        if (p.dirtyStart >= end) {
            p.dirtyStart = 0;
            p.dirtyLength = 0;
        } else {
            p.dirtyLength = static_cast<uint16_t>(end - p.dirtyStart);
        }
        return true;
    }
    // Detaching restores the described length and clears the dirty state, since there is no longer
    // a value to send.
    p.storage = SHADER_STORAGE_NONE;
    std::memset(p.inlineValue, 0, sizeof(p.inlineValue));
    p.arrayLength = static_cast<uint16_t>(descLength);
    p.dirtyStart = 0;
    p.dirtyLength = 0;
    m_dirty &= ~(1ull << index);
    return true;
}

// Makes every parameter that has a value go out again. The range covers the larger use of the two
// stages, within the array: length 10 with 4 vertex and 6 pixel elements gives [0, 6).
void CShaderParameterTable::MarkAllDirty() {
    for (uint32_t i = 0; i < m_count; ++i) {
        S_SHADER_PARAMETER& p = Records()[i];
        if (!p.HasStorage())
            continue;
        MarkDirty(i);
        p.dirtyStart = 0;
        p.dirtyLength = std::min(p.arrayLength, std::max(p.vertexUsed, p.pixelUsed));
    }
}

// For callers that write attached memory themselves, which the table cannot notice. Inline values
// are left out, because their setters do the marking.
void CShaderParameterTable::MarkDirtyRange(uint32_t index, uint32_t start, uint32_t count) {
    if (index >= m_count)
        return;
    S_SHADER_PARAMETER& p = Records()[index];
    if (!p.HasPointer())
        return;
    MarkDirty(index);
    WidenDirtyRange(p, start, start + count);
}

int32_t CShaderParameterTable::Release() {
    const int32_t count = --m_refCount;
    if (count == 0) {
        // Read before the destructor runs, since the member is gone afterwards. Without an
        // allocator the storage belongs to the caller and just the destructor runs.
        IMemoryAllocator* allocator = m_owningAllocator;
        this->~CShaderParameterTable();
        if (allocator != nullptr)
            allocator->Free(this);
    }
    return count;
}

// ---- binding ----------------------------------------------------------------------------------------

void CShaderParameterTable::BindVertexConstants(const CShaderConstantBinding* binding, uint32_t first, bool force) {
    BindConstants(binding, first, force, false);
}

void CShaderParameterTable::BindPixelConstants(const CShaderConstantBinding* binding, uint32_t first, bool force) {
    BindConstants(binding, first, force, true);
}

void CShaderParameterTable::BindConstants(const CShaderConstantBinding* binding, uint32_t first, bool force,
                                          bool pixel) {
    // References to the fields of the chosen stage let one loop serve both. otherUses tells
    // whether the other stage still holds the parameter, which decides if it stays active when
    // this side is unbound.
    auto sideOf = [pixel](S_SHADER_PARAMETER& p) {
        struct Side {
            uint32_t& handle;
            uint16_t& reg;
            uint16_t& used;
            int16_t slot;
            bool otherUses;
        };
        return pixel ? Side{p.pixelHandle, p.pixelRegister, p.pixelUsed, p.pixelSlot,
                            p.vertexHandle != 0 || p.vertexRegister != SHADER_NO_REGISTER}
                     : Side{p.vertexHandle, p.vertexRegister, p.vertexUsed, p.vertexSlot,
                            p.pixelHandle != 0 || p.pixelRegister != SHADER_NO_REGISTER};
    };
    // A null binding, or a first entry past its end, unbinds every parameter that has a slot in
    // this stage.
    const bool unbind = binding == nullptr || first >= binding->EntryCount();
    for (uint32_t i = 0; i < m_count; ++i) {
        S_SHADER_PARAMETER& p = Records()[i];
        auto side = sideOf(p);
        if (side.slot < 0)
            continue;
        const uint64_t bit = 1ull << i;
        // Entries follow the slot order from first on: first 4 and slot 2 give entry 6.
        const uint32_t at = first + static_cast<uint32_t>(side.slot);
        if (unbind || at >= binding->EntryCount() || binding->Entries()[at].handle == 0) {
            side.handle = 0;
            side.reg = SHADER_NO_REGISTER;
            side.used = 0;
            m_active = side.otherUses ? (m_active | bit) : (m_active & ~bit);
            continue;
        }
        const S_SHADER_CONSTANT_BINDING_ENTRY& entry = binding->Entries()[at];
        const uint16_t word = entry.RegisterWord();
        // 0 elements marks a scalar; the upload methods see it as used == 0 and send a single
        // value.
        const uint16_t elements = p.arrayLength > 0 ? entry.Elements() : 0;
        const uint32_t reach = std::min<uint32_t>(elements, p.arrayLength);
        // A new or different register does not hold the value yet, so everything the shader can
        // reach is made dirty. Without storage the dirty bit stays off, but the range is set all
        // the same.
        if (force || side.reg == SHADER_NO_REGISTER || side.reg != word) {
            p.dirtyStart = 0;
            p.dirtyLength = static_cast<uint16_t>(reach);
            if (p.HasStorage())
                m_dirty |= bit;
            side.reg = word;
        } else if (elements > side.used) {
            const uint32_t before = p.dirtyLength == 0 ? 0 : p.dirtyStart + p.dirtyLength;
            // Same register, longer array: just the added tail is missing. With 4 elements used so
            // far, 8 wanted and 6 in the array, [4, 6) is added.
            WidenDirtyRange(p, std::min<uint32_t>(side.used, reach), reach);
            if (p.dirtyStart + p.dirtyLength > before && p.HasStorage())
                m_dirty |= bit;
        }
        side.handle = entry.handle;
        side.used = elements;
        m_active |= bit;
    }
    // Parameters outside the allowed mask are bound but never become active, so UploadDirty passes
    // over them.
    m_active &= m_allowed;
    m_boundShader = binding != nullptr ? binding->Shader() : nullptr;
}

// Renumbers the slots so that just the parameters in the mask take one, packed without gaps: with
// parameters 1 and 4 both used by the vertex stage, they get vertex slots 0 and 1. A Bind call has
// to follow to match the new slots with entries.
void CShaderParameterTable::AssignSharedSlots(uint64_t mask) {
    const uint64_t previous = m_allowed;
    m_vertexSlots = 0;
    m_pixelSlots = 0;
    m_sharedListLength = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        S_SHADER_PARAMETER& p = Records()[i];
        const uint64_t bit = 1ull << i;
        const S_SHADER_PARAM_DESC* desc = DescOf(i);
        if ((mask & bit) == 0 || desc == nullptr) {
            p.vertexSlot = -1;
            p.pixelSlot = -1;
            continue;
        }
        // A parameter that was not allowed before may carry handles from an older binding, so they
        // are dropped until it is bound again.
        if ((previous & bit) == 0) {
            p.vertexHandle = 0;
            p.pixelHandle = 0;
        }
        ++m_sharedListLength;
        p.vertexSlot = (desc->use & SHADER_PARAM_USE_VERTEX) != 0 ? static_cast<int16_t>(m_vertexSlots++) : -1;
        p.pixelSlot = (desc->use & SHADER_PARAM_USE_PIXEL) != 0 ? static_cast<int16_t>(m_pixelSlots++) : -1;
    }
    m_allowed = mask;
    m_active &= mask;
}

// ---- upload -----------------------------------------------------------------------------------------

void CShaderParameterTable::UploadDirty(IShaderConstantTarget* target, uint64_t mask) {
    // The caller chooses the parameters through the mask, and those not active are left alone with
    // their dirty state. m_dirty itself is not consulted.
    uint64_t pending = mask & m_active;
    while (pending != 0) {
        const auto i = static_cast<uint32_t>(__builtin_ctzll(pending));
        // Clears the lowest set bit, so indexes come in rising order and the first one past the
        // count ends the loop.
        pending &= pending - 1;
        if (i >= m_count)
            break;
        S_SHADER_PARAMETER& p = Records()[i];
        for (const bool pixel : {false, true}) {
            const uint32_t handle = pixel ? p.pixelHandle : p.vertexHandle;
            const uint16_t reg = pixel ? p.pixelRegister : p.vertexRegister;
            if (handle != 0)
                UploadByHandle(target, p, pixel);
            else if (reg != SHADER_NO_REGISTER)
                UploadByRegister(target, p, pixel);
        }
        // Both stages share one dirty range, so it may be cleared only after each has been sent.
        p.dirtyStart = 0;
        p.dirtyLength = 0;
        m_dirty &= ~(1ull << i);
    }
}

void CShaderParameterTable::UploadByHandle(IShaderConstantTarget* target, const S_SHADER_PARAMETER& p,
                                           bool pixel) const {
    const void* data = p.Data();
    if (data == nullptr)
        return;
    const uint32_t handle = pixel ? p.pixelHandle : p.vertexHandle;
    const uint32_t used = pixel ? p.pixelUsed : p.vertexUsed;
    const auto* floats = static_cast<const float*>(data);
    const auto* ints = static_cast<const int32_t*>(data);
    // A scalar is sent whole and its dirty range ignored.
    if (used == 0) {
        switch (p.type) {
        case SHADER_PARAM_FLOAT: target->SetFloat(pixel, handle, floats[0]); break;
        case SHADER_PARAM_FLOAT2: target->SetValue(pixel, handle, data, 8); break;
        case SHADER_PARAM_FLOAT3: target->SetValue(pixel, handle, data, 12); break;
        case SHADER_PARAM_FLOAT4: target->SetVector(pixel, handle, floats); break;
        case SHADER_PARAM_INT: target->SetInt(pixel, handle, ints[0]); break;
        case SHADER_PARAM_BOOL: target->SetBool(pixel, handle, ints[0] != 0); break;
        case SHADER_PARAM_MATRIX:
            if (p.HasPointer() && p.external.bytes >= 64)
                target->SetMatrix(pixel, handle, floats);
            break;
        default: break;
        }
        return;
    }
    // Arrays: from element 0 to the end of the dirty range, within what the shader uses and what is stored.
    const uint32_t dirtyEnd = p.dirtyLength == 0 ? 0 : p.dirtyStart + p.dirtyLength;
    // Sends from element 0, so elements before the dirty start go along: used 8, dirty [2, 5) and
    // 6 stored give 5 elements, 0 to 4.
    const uint32_t n = std::min({used, dirtyEnd, StorageElements(p)});
    if (n == 0)
        return;
    switch (p.type) {
    case SHADER_PARAM_FLOAT: target->SetFloatArray(pixel, handle, floats, n); break;
    case SHADER_PARAM_FLOAT2: target->SetValue(pixel, handle, data, n * 8); break;
    case SHADER_PARAM_FLOAT3: target->SetValue(pixel, handle, data, n * 12); break;
    case SHADER_PARAM_FLOAT4: target->SetVectorArray(pixel, handle, floats, n); break;
    case SHADER_PARAM_INT: target->SetIntArray(pixel, handle, ints, n); break;
    case SHADER_PARAM_BOOL: target->SetBoolArray(pixel, handle, ints, n); break;
    case SHADER_PARAM_MATRIX: target->SetMatrixArray(pixel, handle, floats, n); break;
    default: break;
    }
}

void CShaderParameterTable::UploadByRegister(IShaderConstantTarget* target, const S_SHADER_PARAMETER& p,
                                             bool pixel) const {
    const void* data = p.Data();
    if (data == nullptr)
        return;
    const uint16_t word = pixel ? p.pixelRegister : p.vertexRegister;
    const uint32_t reg = RegisterIndex(word);
    const uint16_t set = RegisterSet(word);
    const uint32_t used = pixel ? p.pixelUsed : p.vertexUsed;
    const auto* floats = static_cast<const float*>(data);
    const auto* ints = static_cast<const int32_t*>(data);

    // One element to one register (four for a matrix) by the rules of its type and register set.
    auto sendElement = [&](uint32_t element, uint32_t to) {
        switch (p.type) {
        case SHADER_PARAM_FLOAT: {
            const float x = floats[element];
            // A single float fills all four components of its register, while FLOAT2 and FLOAT3
            // below are padded with zeros.
            const float v[4] = {x, x, x, x};
            target->SetConstantF(pixel, to, v, 1);
            break;
        }
        case SHADER_PARAM_FLOAT2: {
            const float v[4] = {floats[2 * element], floats[2 * element + 1], 0, 0};
            target->SetConstantF(pixel, to, v, 1);
            break;
        }
        case SHADER_PARAM_FLOAT3: {
            const float v[4] = {floats[3 * element], floats[3 * element + 1], floats[3 * element + 2], 0};
            target->SetConstantF(pixel, to, v, 1);
            break;
        }
        case SHADER_PARAM_FLOAT4:
            target->SetConstantF(pixel, to, floats + 4 * element, 1);
            break;
        case SHADER_PARAM_INT: {
            const int32_t value = ints[element];
            // The register set decides the form: value 3 goes to set 2 as four floats of 3.0, to
            // other sets as the integers 3, 0, 1, 0.
            if (set == 2) {
                const auto f = static_cast<float>(value);
                const float v[4] = {f, f, f, f};
                target->SetConstantF(pixel, to, v, 1);
            } else {
                const int32_t v[4] = {value, 0, 1, 0};
                target->SetConstantI(pixel, to, v, 1);
            }
            break;
        }
        case SHADER_PARAM_BOOL: {
            const int32_t value = ints[element];
            // Set 0 takes the stored integer as a bool constant; in other sets it becomes a float
            // in all four components.
            if (set != 0) {
                const auto f = static_cast<float>(value);
                const float v[4] = {f, f, f, f};
                target->SetConstantF(pixel, to, v, 1);
            } else {
                target->SetConstantB(pixel, to, &value, 1);
            }
            break;
        }
        case SHADER_PARAM_MATRIX: {
            const float* m = floats + 16 * element;
            float t[16];
            // Transposes, so the first register gets source elements 0, 4, 8 and 12. The handle
            // path passes the matrix as it is stored.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    t[4 * r + c] = m[4 * c + r];
            target->SetConstantF(pixel, to, t, 4);
            break;
        }
        default:
            break;
        }
    };

    if (used == 0) {
        if (p.type == SHADER_PARAM_MATRIX && !(p.HasPointer() && p.external.bytes >= 64))
            return;
        sendElement(0, reg);
        return;
    }
    const uint32_t stored = StorageElements(p);
    const uint32_t start = p.dirtyStart;
    // Must come before the subtractions below, which would wrap if start lay past either limit.
    if (start >= used || start >= stored)
        return;
    // Registers can be written from any element, so this starts at the dirty start: used 8, range
    // [2, 7) and 6 stored give min(6, 5, 4) = 4, elements 2 to 5.
    const uint32_t n = std::min({used - start, static_cast<uint32_t>(p.dirtyLength), stored - start});
    // FLOAT4 elements already have the layout of a register and go out in one call.
    if (p.type == SHADER_PARAM_FLOAT4) {
        target->SetConstantF(pixel, reg + start, floats + 4 * start, n);
        return;
    }
    // A matrix takes four registers: with base register 10, element 2 starts at 10 + 4 x 2 = 18.
    const uint32_t perElement = p.type == SHADER_PARAM_MATRIX ? 4 : 1;
    for (uint32_t e = 0; e < n; ++e)
        sendElement(start + e, reg + perElement * (start + e));
}

}  // namespace plume
