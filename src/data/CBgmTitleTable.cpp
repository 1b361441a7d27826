/*
 * Keeps the music titles in one block of fixed-size rows. Load allocates the block and fills the
 * built-in rows from the archive; the setters and getters check both the block and the row number,
 * so they can be called before Load or after Free.
 */
#include "data/CBgmTitleTable.h"
#include "data/CopyCut.h"

#include "data/ArchiveMemory.h"
#include "data/CXLSBinary.h"
#include "data/ResourceArchive.h"

#include <cstring>

namespace {


}  // namespace

void CBgmTitleTable::Allocate() {
    if (m_rows == nullptr)
        m_rows = std::make_unique<SRow[]>(ROW_COUNT);
}

void CBgmTitleTable::Load() {
    if (m_rows != nullptr)
        return;
    // Allocated before the archive is asked, so that the table counts as loaded and takes titles
    // for other rows even when the resource is missing.
    Allocate();
    const uint32_t size = GetArchiveResourceSize(RESOURCE);
    void* blob = size != 0 ? LoadArchiveResource(RESOURCE, nullptr, 0, 0, nullptr) : nullptr;
    if (blob == nullptr)
        return;
    LoadFromTable(blob, size);
    FreeArchiveResource(blob);
}

void CBgmTitleTable::LoadFromTable(const void* blob, size_t size) {
    Allocate();
    CXLSBinary table;
    if (!table.Attach(blob, size)) {
        table.Detach(false);
        return;
    }
    // Bounded by both counts: a longer table cannot overwrite the rows after the built-in ones.
    for (uint32_t row = 0; row < BUILTIN_ROWS && row < table.GetRowCount(); ++row) {
        SetTitle(row, table.GetString(row, 0));
        SetSubTitle(row, table.GetString(row, 1));
    }
    table.Detach(false);
}

void CBgmTitleTable::Free() { m_rows.reset(); }

const char* CBgmTitleTable::GetTitle(uint32_t row) const {
    return m_rows != nullptr && row < ROW_COUNT ? m_rows[row].title : "";
}

const char* CBgmTitleTable::GetSubTitle(uint32_t row) const {
    return m_rows != nullptr && row < ROW_COUNT ? m_rows[row].subtitle : "";
}

void CBgmTitleTable::SetTitle(uint32_t row, const char* text) {
    if (m_rows != nullptr && row < ROW_COUNT)
        CopyCut(m_rows[row].title, TITLE_SIZE, text);
}

char* CBgmTitleTable::SetSubTitle(uint32_t row, const char* text) {
    if (m_rows == nullptr || row >= ROW_COUNT)
        return nullptr;
    char* field = m_rows[row].subtitle;
    CopyCut(field, SUBTITLE_SIZE, text);
    // For "abc" this is field + 4; for a text that fills the field it is one past the field's end.
    return field + std::strlen(field) + 1;
}

CBgmTitleTable& GetBgmTitleTable() {
    static CBgmTitleTable table;
    return table;
}
