/*
 * Gives access to a parsed shader's constants by handle and writes their values to device
 * registers. Create flattens the parser's symbols into m_entries, top-level constants first and
 * the elements of arrays behind them; a handle is a position in that list plus one, and 0 means
 * none. The setters turn the caller's data into a flat list of doubles, element by element and row
 * by row, and Write reshapes it into registers for the pixel or vertex stage. The entries do not
 * change after Create.
 */
#include "platform/gfx/ConstantTable.h"

#include "platform/gfx/IDevice.h"
#include "platform/gfx/ShaderCode.h"

#include <mojoshader.h>

#include <algorithm>
#include <cstring>

namespace platform::gfx {
namespace {

// A bool register holds one component, other registers up to four. A matrix of 4 rows and 3
// columns takes 4 registers in the rows class and 3 in the columns class. The result is at least 1
// because Write divides by it.
uint32_t RegistersPerElement(const ConstantDesc& desc) {
    if (desc.registerSet == REGSET_BOOL) return std::max(1u, desc.rows * desc.columns);
    if (desc.parameterClass == PC_MATRIX_ROWS) return std::max(1u, desc.rows);
    if (desc.parameterClass == PC_MATRIX_COLUMNS) return std::max(1u, desc.columns);
    return 1;
}

}  // namespace

// `code` must not be null, since it is read at once; GetShaderConstantTable checks this before the
// call.
ConstantTable* ConstantTable::Create(std::shared_ptr<const ShaderCode> code) {
    auto* table = new ConstantTable();
    table->m_pixel = code->pixel;
    const MOJOSHADER_parseData* parse = code->parse.get();
    const unsigned int symbolCount = parse->symbol_count;
    // Marks where the top-level constants end, so that lookups by index or name do not return
    // array elements.
    table->m_topLevel = symbolCount;
    table->m_entries.reserve(symbolCount);
    for (unsigned int i = 0; i < symbolCount; ++i) {
        const MOJOSHADER_symbol& symbol = parse->symbols[i];
        Entry entry;
        entry.name = symbol.name ? symbol.name : "";
        ConstantDesc& desc = entry.desc;
        desc.registerSet = static_cast<RegisterSet>(symbol.register_set);
        desc.registerIndex = symbol.register_index;
        desc.registerCount = symbol.register_count;
        desc.parameterClass = static_cast<ParameterClass>(symbol.info.parameter_class);
        desc.type = static_cast<ParameterType>(symbol.info.parameter_type);
        desc.rows = std::min(symbol.info.rows, 4u);  // a register holds four components
        desc.columns = std::min(symbol.info.columns, 4u);
        // An element count of 0 becomes 1, which also keeps the division for the element size
        // valid.
        desc.elements = std::max(1u, symbol.info.elements);
        desc.structMembers = symbol.info.member_count;
        // Four bytes per component: a 4 x 4 matrix with 3 elements gives 192.
        desc.bytes = 4 * desc.rows * desc.columns * desc.elements;
        entry.registersPerElement = RegistersPerElement(desc);
        table->m_entries.push_back(std::move(entry));
    }
    // Element entries follow the top-level constants.
    for (unsigned int i = 0; i < symbolCount; ++i) {
        Entry& parent = table->m_entries[i];
        if (parent.desc.elements <= 1) continue;
        // A position counted from 0, not a handle. It is set before the copy and the push_back
        // calls below, while `parent` is still valid.
        parent.firstElement = static_cast<uint32_t>(table->m_entries.size());
        // A copy is needed because push_back may move the entries and leave `parent` dangling.
        const Entry copy = parent;
        for (uint32_t e = 0; e < copy.desc.elements; ++e) {
            Entry element = copy;
            element.desc.elements = 1;
            element.desc.bytes = copy.desc.bytes / copy.desc.elements;
            // An array may own fewer registers than its elements would fill. With 4 registers per
            // element, start index 10 and a count of 10, element 2 starts at 8: it gets index 18
            // and only 2 registers. An element that starts past the end gets none, and Write then
            // sends nothing for it.
            const uint32_t start = e * copy.registersPerElement;
            element.desc.registerIndex = copy.desc.registerIndex + start;
            element.desc.registerCount =
                start >= copy.desc.registerCount ? 0 : std::min(copy.registersPerElement, copy.desc.registerCount - start);
            element.firstElement = 0;
            table->m_entries.push_back(std::move(element));
        }
    }
    for (Entry& entry : table->m_entries) entry.desc.name = nullptr;  // filled on demand (strings may move)
    table->m_code = std::move(code);
    return table;
}

// Handle 1 is entry 0. The pointer stays valid as long as the table, since m_entries no longer
// grows.
const ConstantTable::Entry* ConstantTable::Find(ConstantHandle handle) const {
    if (handle == 0 || handle > m_entries.size()) return nullptr;
    return &m_entries[handle - 1];
}

ConstantHandle ConstantTable::GetConstant(ConstantHandle parent, uint32_t index) {
    if (parent != 0) return 0;  // structure members are not used by the engine's programs
    return index < m_topLevel ? index + 1 : 0;
}

ConstantHandle ConstantTable::GetConstantByName(ConstantHandle parent, const char* name) {
    if (parent != 0 || !name) return 0;
    // Array elements carry their parent's name, so the search stops at m_topLevel. The first match
    // wins and case counts.
    for (uint32_t i = 0; i < m_topLevel; ++i)
        if (m_entries[i].name == name) return i + 1;
    return 0;
}

ConstantHandle ConstantTable::GetConstantElement(ConstantHandle constant, uint32_t index) {
    const Entry* entry = Find(constant);
    if (!entry) return 0;
    // A constant that is not an array has no element entries and serves as its own element 0.
    if (entry->desc.elements <= 1) return index == 0 ? constant : 0;
    if (index >= entry->desc.elements) return 0;
    // With firstElement 5, index 2 is position 7 and so handle 8.
    return entry->firstElement + index + 1;
}

HResult ConstantTable::GetConstantDesc(ConstantHandle constant, ConstantDesc* desc, uint32_t* count) {
    const Entry* entry = Find(constant);
    if (!entry || !count) return D3DERR_INVALIDCALL;
    // On entry `*count` is the room in `desc`, on return the number of descriptions. A null `desc`
    // or a count of 0 just asks for that number.
    if (desc && *count >= 1) {
        *desc = entry->desc;
        // The text belongs to this table, so the pointer must not be used after the table is gone.
        desc->name = entry->name.c_str();
    }
    *count = 1;
    return D3D_OK;
}

uint32_t ConstantTable::GetSamplerIndex(ConstantHandle constant) {
    const Entry* entry = Find(constant);
    // Handles that name no sampler give 0xFFFFFFFF, because 0 is a valid sampler index.
    if (!entry || entry->desc.registerSet != REGSET_SAMPLER) return static_cast<uint32_t>(-1);
    return entry->desc.registerIndex;
}

// `values` holds rows x columns numbers per element, row by row, and `count` is in elements, not
// in numbers or registers. The setters share this path, so the limits on what reaches the device
// are kept here.
HResult ConstantTable::Write(IDevice* device, const Entry& entry, const std::vector<double>& values, uint32_t count) {
    const ConstantDesc& desc = entry.desc;
    if (!device) return D3DERR_INVALIDCALL;
    // These kinds have no plain numbers that could be laid out in registers.
    if (desc.registerSet == REGSET_SAMPLER || desc.parameterClass == PC_STRUCT || desc.parameterClass == PC_OBJECT)
        return D3DERR_INVALIDCALL;
    const uint32_t rows = std::max(1u, desc.rows), columns = std::max(1u, desc.columns);
    const uint32_t perElement = rows * columns;
    count = std::min(count, desc.elements);
    // Keeps the write inside the constant's own registers: 2 elements of 4 registers with a
    // registerCount of 6 write 6, not 8. Going further would overwrite the constants behind it.
    const uint32_t registers = std::min(count * entry.registersPerElement, desc.registerCount);
    // An empty write is a success and makes no device call.
    if (registers == 0) return D3D_OK;

    auto value = [&](uint32_t element, uint32_t row, uint32_t column) -> double {
        const size_t index = size_t{element} * perElement + size_t{row} * columns + column;
        // Numbers the caller did not supply read as 0, so a partly filled last element is padded.
        return index < values.size() ? values[index] : 0.0;
    };

    if (desc.registerSet == REGSET_BOOL) {
        std::vector<int32_t> bools(registers, 0);
        for (uint32_t r = 0; r < registers; ++r) {
            // For a 2 x 2 bool constant, register 5 is element 1, component 1, which is row 0,
            // column 1.
            const uint32_t element = r / perElement, within = r % perElement;
            bools[r] = value(element, within / columns, within % columns) != 0.0 ? 1 : 0;
        }
        return m_pixel ? device->SetPixelShaderConstantB(desc.registerIndex, bools.data(), registers)
                       : device->SetVertexShaderConstantB(desc.registerIndex, bools.data(), registers);
    }

    // One register holds a row (rows class), a column (columns class) or a scalar/vector element.
    std::vector<double> image(size_t{registers} * 4, 0.0);
    for (uint32_t r = 0; r < registers; ++r) {
        // With 3 registers per element, register 4 is element 1 and its second column or row.
        const uint32_t element = r / entry.registersPerElement, within = r % entry.registersPerElement;
        for (uint32_t c = 0; c < 4; ++c) {
            double v = 0.0;
            // The columns class reads with the indices swapped: the register chooses the column
            // and `c` the row. This transposes the row-by-row input, so callers pass both matrix
            // classes in the same layout.
            if (desc.parameterClass == PC_MATRIX_COLUMNS) {
                if (c < rows) v = value(element, c, within);
            } else if (desc.parameterClass == PC_MATRIX_ROWS) {
                if (c < columns) v = value(element, within, c);
            } else if (c < columns) {
                // A scalar or vector uses row 0 only; components past its width stay 0.
                v = value(element, 0, c);
            }
            image[size_t{r} * 4 + c] = v;
        }
    }
    if (desc.registerSet == REGSET_INT4) {
        std::vector<int32_t> ints(image.size());
        // The cast drops the fraction, so 2.9 becomes 2.
        for (size_t i = 0; i < image.size(); ++i) ints[i] = static_cast<int32_t>(image[i]);
        return m_pixel ? device->SetPixelShaderConstantI(desc.registerIndex, ints.data(), registers)
                       : device->SetVertexShaderConstantI(desc.registerIndex, ints.data(), registers);
    }
    std::vector<float> floats(image.size());
    for (size_t i = 0; i < image.size(); ++i) floats[i] = static_cast<float>(image[i]);
    return m_pixel ? device->SetPixelShaderConstantF(desc.registerIndex, floats.data(), registers)
                   : device->SetVertexShaderConstantF(desc.registerIndex, floats.data(), registers);
}

// Reads raw memory by the constant's declared type: 32-bit floats for PTYPE_FLOAT, 32-bit integers
// for the others. Bytes after the last whole word are ignored.
HResult ConstantTable::SetValue(IDevice* device, ConstantHandle constant, const void* data, uint32_t bytes) {
    const Entry* entry = Find(constant);
    if (!entry || !data) return D3DERR_INVALIDCALL;
    const uint32_t words = bytes / 4;
    std::vector<double> values(words);
    for (uint32_t i = 0; i < words; ++i) {
        if (entry->desc.type == PTYPE_FLOAT) {
            float f;
            // memcpy lets `data` have any alignment.
            std::memcpy(&f, static_cast<const uint8_t*>(data) + 4 * i, 4);
            values[i] = f;
        } else {
            int32_t n;
            std::memcpy(&n, static_cast<const uint8_t*>(data) + 4 * i, 4);
            values[i] = n;
        }
    }
    const uint32_t perElement = std::max(1u, entry->desc.rows) * std::max(1u, entry->desc.columns);
    // Rounds up to whole elements: 10 words for a four-component constant make 3 elements, the
    // last two components being 0.
    return Write(device, *entry, values, (words + perElement - 1) / perElement);
}

HResult ConstantTable::SetBool(IDevice* device, ConstantHandle constant, bool value) {
    const int32_t v = value ? 1 : 0;
    return SetBoolArray(device, constant, &v, 1);
}

HResult ConstantTable::SetBoolArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) {
    const Entry* entry = Find(constant);
    // Null is accepted with a count of 0, which gives an empty list and ends in Write without a
    // device call.
    if (!entry || (!values && count)) return D3DERR_INVALIDCALL;
    std::vector<double> v(values, values + count);
    // Any nonzero input becomes exactly 1, which matters when the constant lives in float or
    // integer registers.
    for (double& x : v) x = x != 0.0 ? 1.0 : 0.0;
    const uint32_t perElement = std::max(1u, entry->desc.rows) * std::max(1u, entry->desc.columns);
    return Write(device, *entry, v, (count + perElement - 1) / perElement);
}

HResult ConstantTable::SetInt(IDevice* device, ConstantHandle constant, int32_t value) {
    return SetIntArray(device, constant, &value, 1);
}

HResult ConstantTable::SetIntArray(IDevice* device, ConstantHandle constant, const int32_t* values, uint32_t count) {
    const Entry* entry = Find(constant);
    if (!entry || (!values && count)) return D3DERR_INVALIDCALL;
    // A double holds each 32-bit integer exactly, so the detour through doubles loses nothing.
    std::vector<double> v(values, values + count);
    const uint32_t perElement = std::max(1u, entry->desc.rows) * std::max(1u, entry->desc.columns);
    return Write(device, *entry, v, (count + perElement - 1) / perElement);
}

HResult ConstantTable::SetFloat(IDevice* device, ConstantHandle constant, float value) {
    return SetFloatArray(device, constant, &value, 1);
}

HResult ConstantTable::SetFloatArray(IDevice* device, ConstantHandle constant, const float* values, uint32_t count) {
    const Entry* entry = Find(constant);
    if (!entry || (!values && count)) return D3DERR_INVALIDCALL;
    std::vector<double> v(values, values + count);
    const uint32_t perElement = std::max(1u, entry->desc.rows) * std::max(1u, entry->desc.columns);
    // `count` is in floats here, unlike in SetVectorArray; 8 floats fill two elements of a float4
    // array.
    return Write(device, *entry, v, (count + perElement - 1) / perElement);
}

HResult ConstantTable::SetVector(IDevice* device, ConstantHandle constant, const Vector4* value) {
    return SetVectorArray(device, constant, value, 1);
}

// `count` is in vectors, one per element, whatever the constant's width: three vectors for a
// float2 array fill three elements with x and y.
HResult ConstantTable::SetVectorArray(IDevice* device, ConstantHandle constant, const Vector4* values, uint32_t count) {
    const Entry* entry = Find(constant);
    if (!entry || (!values && count)) return D3DERR_INVALIDCALL;
    // Each vector is one element; a constant narrower than four components takes the first ones.
    const uint32_t columns = std::max(1u, entry->desc.columns), rows = std::max(1u, entry->desc.rows);
    std::vector<double> v;
    for (uint32_t i = 0; i < count; ++i) {
        const float comps[4] = {values[i].x, values[i].y, values[i].z, values[i].w};
        // Each vector must add exactly rows x columns numbers, or the next element would start at
        // the wrong place. For a 4 x 4 constant the vector fills row 0 and twelve zeros follow.
        for (uint32_t k = 0; k < rows * columns; ++k) v.push_back(k < 4 ? comps[k] : 0.0);
    }
    return Write(device, *entry, v, count);
}

HResult ConstantTable::SetMatrix(IDevice* device, ConstantHandle constant, const Matrix* value) {
    return SetMatrixArray(device, constant, value, 1);
}

// The numbers are stored row by row for both matrix classes; Write does the transposing for the
// columns class.
HResult ConstantTable::SetMatrixArray(IDevice* device, ConstantHandle constant, const Matrix* values, uint32_t count) {
    const Entry* entry = Find(constant);
    if (!entry || (!values && count)) return D3DERR_INVALIDCALL;
    // Each matrix is one element: its top-left rows x columns part.
    const uint32_t columns = std::max(1u, entry->desc.columns), rows = std::max(1u, entry->desc.rows);
    const bool matrixClass = entry->desc.parameterClass == PC_MATRIX_ROWS || entry->desc.parameterClass == PC_MATRIX_COLUMNS;
    std::vector<double> v;
    for (uint32_t i = 0; i < count; ++i) {
        // For other classes the matrix is read as 16 numbers in a row: a float3 takes m[0][0] to
        // m[0][2]. The min and modulo steps keep the indices within the 4 x 4 array.
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
                v.push_back(matrixClass ? values[i].m[std::min(r, 3u)][std::min(c, 3u)]
                                        : values[i].m[(r * columns + c) / 4 % 4][(r * columns + c) % 4]);
    }
    return Write(device, *entry, v, count);
}

// Sets `*table` to null before parsing, so a caller sees no stale pointer when the bytecode is
// refused.
HResult GetShaderConstantTable(const void* bytecode, size_t size, IConstantTable** table) {
    if (!table) return D3DERR_INVALIDCALL;
    *table = nullptr;
    auto code = ShaderCode::ParseAny(bytecode, size, nullptr);
    if (!code) return D3DXERR_INVALIDDATA;
    *table = ConstantTable::Create(std::move(code));
    return D3D_OK;
}

}  // namespace platform::gfx
