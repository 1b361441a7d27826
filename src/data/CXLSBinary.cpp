/*
 * Gives typed access to the cells of a table held in a caller's memory. Attach checks the
 * structure and caches the total size and rows offset; the getters rely on that check and test
 * only row, column and type. Detach returns the object to its empty state.
 */
#include "data/CXLSBinary.h"
#include "data/LittleEndian.h"

#include <cstdlib>
#include <cstring>

namespace {

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// The blob is not freed here; only Detach with freeBlob set does that.
CXLSBinary::~CXLSBinary() = default;

uint32_t CXLSBinary::CellWidth(uint8_t type) {
    switch (type) {
    case COLUMN_STRING:
    case COLUMN_INT:
    case COLUMN_INT4:
    case COLUMN_DWORD:
        return 4;
    case COLUMN_WORD:
    case COLUMN_WORD2:
        return 2;
    case COLUMN_BYTE:
    case COLUMN_BYTE2:
        return 1;
    default:
        // Zero marks an unknown type: it adds nothing to a row's width, and GetCellAddress refuses
        // such a column.
        return 0;
    }
}

// The pointer is stored before any check, so Detach can still free a refused blob. An earlier blob
// is merely replaced, not freed.
bool CXLSBinary::Attach(const void* blob, size_t blobSize) {
    m_blob = static_cast<const uint8_t*>(blob);
    m_readable = false;
    m_total = 0;
    m_rowsOffset = 0;
    if (m_blob == nullptr || blobSize < HEADER_SIZE)
        return false;

    const uint32_t total = ReadU16(m_blob + 4);
    const uint32_t columns = ReadU16(m_blob + 6);
    const uint32_t rows = ReadU16(m_blob + 8);
    const uint32_t rowSize = ReadU16(m_blob + 10);
    const uint32_t rowsOffset = LoadLe32(m_blob + 12);
    uint64_t rowWidth = 0;
    // The 64-bit sums keep a huge rows offset from wrapping round and passing. With 2 columns, 3
    // rows of 6 bytes and rows offset 18, the total must be at least 18 + 18 = 36.
    bool sound = total <= blobSize && total >= HEADER_SIZE && HEADER_SIZE + uint64_t{columns} <= rowsOffset &&
                 uint64_t{rowsOffset} + uint64_t{rows} * rowSize <= total;
    if (sound) {
        for (uint32_t c = 0; c < columns; ++c)
            rowWidth += CellWidth(m_blob[HEADER_SIZE + c]);
        // Columns wider than the row would let the last row's cells reach past the checked area.
        sound = rowWidth <= rowSize;
    }
    if (sound) {
        m_readable = true;
        m_total = total;
        m_rowsOffset = rowsOffset;
    }
    // Magic and version affect only the result, not m_readable.
    return sound && ReadU16(m_blob) == MAGIC && ReadU16(m_blob + 2) == VERSION;
}

void CXLSBinary::Detach(bool freeBlob) {
    if (freeBlob)
        std::free(const_cast<uint8_t*>(m_blob));
    m_blob = nullptr;
    m_readable = false;
    m_total = 0;
    m_rowsOffset = 0;
}

uint16_t CXLSBinary::HeaderWord(uint32_t offset) const { return m_readable ? ReadU16(m_blob + offset) : 0; }

uint16_t CXLSBinary::GetRowCount() const { return HeaderWord(8); }
uint16_t CXLSBinary::GetColumnCount() const { return HeaderWord(6); }

uint8_t CXLSBinary::GetColumnType(uint32_t column) const {
    if (!m_readable || column >= GetColumnCount())
        return 0xFF;
    return m_blob[HEADER_SIZE + column];
}

const uint8_t* CXLSBinary::GetCellAddress(uint32_t row, uint32_t column) const {
    if (!m_readable || row >= GetRowCount() || column >= GetColumnCount() ||
        CellWidth(m_blob[HEADER_SIZE + column]) == 0)
        return nullptr;
    // With rows offset 18, row size 6 and a 4-byte first column, cell (2, 1) is at 18 + 12 + 4 =
    // 34. The sum cannot overflow, since Attach bounds the rows by a 16-bit total.
    uint32_t offset = m_rowsOffset + row * uint32_t{HeaderWord(10)};
    for (uint32_t c = 0; c < column; ++c)
        offset += CellWidth(m_blob[HEADER_SIZE + c]);
    return m_blob + offset;
}

const char* CXLSBinary::GetString(uint32_t row, uint32_t column) const {
    if (GetColumnType(column) != COLUMN_STRING)
        return "";
    const uint8_t* cell = GetCellAddress(row, column);
    if (cell == nullptr)
        return "";
    // The offset comes from the cell unchecked, so it is added in 64 bits and compared with the
    // total before use.
    const uint64_t start = uint64_t{m_rowsOffset} + LoadLe32(cell);
    if (start >= m_total)
        return "";
    // The text must end inside the table.
    const auto* text = reinterpret_cast<const char*>(m_blob + start);
    if (std::memchr(text, 0, m_total - start) == nullptr)
        return "";
    return text;
}

uint32_t CXLSBinary::ReadCell(const uint8_t* cell, uint8_t type) const {
    switch (CellWidth(type)) {
    case 4:
        return LoadLe32(cell);
    case 2:
        return ReadU16(cell);
    case 1:
        return cell[0];
    default:
        return 0;
    }
}

uint32_t CXLSBinary::GetInt(uint32_t row, uint32_t column) const {
    const uint8_t* cell = GetColumnType(column) == COLUMN_INT ? GetCellAddress(row, column) : nullptr;
    return cell != nullptr ? LoadLe32(cell) : 0;
}

uint32_t CXLSBinary::GetInt4(uint32_t row, uint32_t column) const {
    const uint8_t* cell = GetColumnType(column) == COLUMN_INT4 ? GetCellAddress(row, column) : nullptr;
    return cell != nullptr ? LoadLe32(cell) : 0;
}

uint32_t CXLSBinary::GetValue(uint32_t row, uint32_t column) const {
    const uint8_t type = GetColumnType(column);
    if (type == COLUMN_STRING)
        return 0;
    const uint8_t* cell = GetCellAddress(row, column);
    return cell != nullptr ? ReadCell(cell, type) : 0;
}
