/*
 * Collects rows checked against the column types, then serialises them in one pass over a buffer
 * of known size. Build first works out the row size and offsets, then gathers the distinct texts,
 * because a text cell stores only an offset into the string area. The size limits are checked
 * before the buffer is allocated, and Build changes no member, so it can be called again after
 * more rows.
 */
#include "tools/lib/XlTableWriter.h"
#include "PutLe.h"

#include <map>
#include <stdexcept>

namespace kvtools {
namespace {

// Bytes a cell takes in a row; a type 0 cell takes four because it holds its text's offset.
uint32_t Width(uint8_t type) {
    switch (type) {
    case 0: case 1: case 4: case 7: return 4;
    case 2: case 5: return 2;
    case 3: case 6: return 1;
    default: return 0;
    }
}

}  // namespace

XlTableWriter::XlTableWriter(std::vector<uint8_t> columnTypes) : m_types(std::move(columnTypes)) {}

void XlTableWriter::AddRow(std::vector<XlCell> cells) {
    if (cells.size() != m_types.size())
        throw std::invalid_argument("XL row: one cell per column expected");
    for (size_t c = 0; c < cells.size(); ++c) {
        const bool isText = std::holds_alternative<std::string>(cells[c]);
        // Type 0 is the only text type. Build relies on this check when it picks the variant's
        // alternative from the column type alone.
        if (isText != (m_types[c] == 0))
            throw std::invalid_argument("XL row: cell does not match its column type");
    }
    m_rows.push_back(std::move(cells));
}

std::vector<uint8_t> XlTableWriter::Build(uint16_t version) const {
    uint32_t rowSize = 0;
    for (uint8_t type : m_types)
        rowSize += Width(type);
    // Rounds up to a multiple of 4: five columns end at 21, so the rows start at 24 after three
    // filler bytes.
    const uint32_t rowsOffset = (16 + static_cast<uint32_t>(m_types.size()) + 3) & ~3u;
    // Computed in 64 bits so that a huge table reaches the limit check below instead of wrapping
    // to a small size.
    const uint64_t rowsEnd = rowsOffset + uint64_t{rowSize} * m_rows.size();

    // Lay out the string area first so that each cell knows its text's offset.
    std::map<std::string, uint32_t> textOffsets;
    std::vector<uint8_t> strings;
    for (const auto& row : m_rows)
        for (const auto& cell : row)
            if (const auto* text = std::get_if<std::string>(&cell); text != nullptr && !textOffsets.count(*text)) {
                // Offsets count from the first row, not from the file's start. With three rows of
                // 8 bytes the first text is at 24, and after "abc" and its zero the next is at 28.
                textOffsets[*text] = static_cast<uint32_t>(rowsEnd - rowsOffset + strings.size());
                strings.insert(strings.end(), text->begin(), text->end());
                strings.push_back(0);
            }

    const uint64_t total = rowsEnd + strings.size();
    if (total > 0xFFFF || m_types.size() > 0xFFFF || m_rows.size() > 0xFFFF || rowSize > 0xFFFF)
        throw std::length_error("XL table larger than its header can describe");

    std::vector<uint8_t> out(static_cast<size_t>(total), 0);
    // Low byte first, 0x4C58 gives the letters X and L.
    PutLe(out, 0, 0x4C58, 2);
    PutLe(out, 2, version, 2);
    PutLe(out, 4, static_cast<uint32_t>(total), 2);
    PutLe(out, 6, static_cast<uint32_t>(m_types.size()), 2);
    PutLe(out, 8, static_cast<uint32_t>(m_rows.size()), 2);
    PutLe(out, 10, rowSize, 2);
    PutLe(out, 12, rowsOffset, 4);
    for (size_t c = 0; c < m_types.size(); ++c)
        out[16 + c] = m_types[c];
    for (size_t at = 16 + m_types.size(); at < rowsOffset; ++at)
        out[at] = 0xFF;

    size_t at = rowsOffset;
    for (const auto& row : m_rows)
        for (size_t c = 0; c < row.size(); ++c) {
            const uint32_t width = Width(m_types[c]);
            // The lookup cannot miss, as the pass above entered every text of these same rows.
            const uint32_t value = m_types[c] == 0 ? textOffsets.at(std::get<std::string>(row[c]))
                                                   : std::get<uint32_t>(row[c]);
            PutLe(out, at, value, width);
            at += width;
        }
    std::copy(strings.begin(), strings.end(), out.begin() + static_cast<ptrdiff_t>(rowsEnd));
    return out;
}

}  // namespace kvtools
