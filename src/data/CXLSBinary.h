#pragma once
#include <cstddef>
#include <cstdint>

// Reads the cells of an "XL" table in place, from a blob that some other code loaded; never copies it.
//
// Layout (little-endian): u16 magic 0x4C58 ("XL"), u16 version 19, u16 total size, u16 column count,
// u16 row count, u16 row size, u32 rows offset; one type byte per column from offset 16 (0xFF up to the
// rows offset); the rows; then the string area. String cells hold u32 offsets counted from the rows offset.
//
// The blob is checked once when it is attached: every getter then stays inside the table, and an access
// outside it (a bad row or column, a string offset past the end, a text without terminator) gives 0 or the
// empty text.
class CXLSBinary {
public:
    static constexpr uint16_t MAGIC = 0x4C58;
    static constexpr uint16_t VERSION = 19;
    static constexpr uint32_t HEADER_SIZE = 16;

    enum EColumnType : uint8_t {
        COLUMN_STRING = 0,
        COLUMN_INT = 1,
        COLUMN_WORD = 2,
        COLUMN_BYTE = 3,
        COLUMN_INT4 = 4,
        COLUMN_WORD2 = 5,
        COLUMN_BYTE2 = 6,
        COLUMN_DWORD = 7,
    };

    CXLSBinary() = default;
    virtual ~CXLSBinary();
    CXLSBinary(const CXLSBinary&) = delete;
    CXLSBinary& operator=(const CXLSBinary&) = delete;

    // Keeps the blob (even when the check fails) and returns true when it is a version-19 XL table whose
    // header, type list, rows and total size all lie inside the blobSize bytes given. A blob of another
    // version stays readable when its structure is sound.
    bool Attach(const void* blob, size_t blobSize);
    // Forgets the blob; with freeBlob set it was allocated with malloc and is freed.
    void Detach(bool freeBlob);

    const void* GetBlob() const { return m_blob; }
    bool IsReadable() const { return m_readable; }

    uint16_t GetRowCount() const;
    uint16_t GetColumnCount() const;
    // The column's type byte; 0xFF for a column outside the table.
    uint8_t GetColumnType(uint32_t column) const;

    // Address of the cell: rows offset + row x row size + the widths of the columns before it. Null outside
    // the table and for a column type that has no cell.
    const uint8_t* GetCellAddress(uint32_t row, uint32_t column) const;
    // The text of a string cell; the empty text for any other column or a bad offset.
    const char* GetString(uint32_t row, uint32_t column) const;
    // The cell of an integer column (type 1), else 0.
    uint32_t GetInt(uint32_t row, uint32_t column) const;
    // The cell of a second-integer column (type 4), else 0.
    uint32_t GetInt4(uint32_t row, uint32_t column) const;
    // The cell of any numeric column, widened; 0 for a string cell or outside the table.
    uint32_t GetValue(uint32_t row, uint32_t column) const;

    static uint32_t CellWidth(uint8_t type);

private:
    uint16_t HeaderWord(uint32_t offset) const;
    uint32_t ReadCell(const uint8_t* cell, uint8_t type) const;

    const uint8_t* m_blob = nullptr;
    bool m_readable = false;
    uint32_t m_total = 0;
    uint32_t m_rowsOffset = 0;
};
