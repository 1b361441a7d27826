#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kvtools {

// One cell of an XL table: a number for the numeric column types, a Shift-JIS text for string columns.
using XlCell = std::variant<uint32_t, std::string>;

// Writes "XL" tables: a 16-byte header, the column types padded with 0xFF to a 4-byte boundary, packed
// rows and a string area of zero-terminated texts (equal texts are stored once).
class XlTableWriter {
public:
    explicit XlTableWriter(std::vector<uint8_t> columnTypes);

    // Adds a row; it must have one cell per column, a text for string columns and a number otherwise.
    // Throws std::invalid_argument when it does not.
    void AddRow(std::vector<XlCell> cells);

    // The table's bytes. Throws std::length_error when it would exceed the 65,535 bytes that its u16 total
    // size can describe.
    std::vector<uint8_t> Build(uint16_t version = 19) const;

private:
    std::vector<uint8_t> m_types;
    std::vector<std::vector<XlCell>> m_rows;
};

}  // namespace kvtools
