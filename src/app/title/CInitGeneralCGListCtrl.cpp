/*
 * Keeps ruler rows beside the list's tiles and sorts the tiles by them. Rows stay in the order
 * they were added; sorting moves only the tiles, whose item data leads back to the row. A header
 * click picks the kind and direction, which CompareTiles then reads during the sort.
 */
#include "app/title/CInitGeneralCGListCtrl.h"

#include <cstring>

using orvik_plume::CTileGridModel;
using orvik_plume::SListItem;

int CInitGeneralCGListCtrl::Compare(const SInitGeneralRow& first, const SInitGeneralRow& second, int32_t kind,
                                    bool descending) {
    int order = 0;
    // Returns before the direction is applied, so the initial order ascends even while
    // s_descending is set.
    if (kind == kInitialOrder)
        return first.row < second.row ? -1 : (first.row > second.row ? 1 : 0);
    if (kind == KIND_NAME) {
        const int compared = std::strcmp(first.name.c_str(), second.name.c_str());
        order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
    }
    return descending ? -order : order;
}

void CInitGeneralCGListCtrl::SetColumns(const int32_t* kinds, int32_t count) {
    // The remaining columns move down as the first goes, so index 0 is deleted until the list
    // refuses.
    while (DeleteColumn(0)) {
    }
    m_kinds.clear();
    for (int32_t i = 0; kinds != nullptr && i < count && i < CTileGridModel::kMaxColumns; ++i) {
        // Stopping at the first refusal keeps m_kinds in step with the real columns: entry i is
        // the kind of column i.
        if (InsertColumn(i, nullptr) < 0)
            break;
        m_kinds.push_back(kinds[i]);
    }
    // No column counts as sorted, so the next header click starts ascending.
    m_sortColumn = -1;
}

bool CInitGeneralCGListCtrl::AddRuler(const SInitGeneralRow& row) {
    if (row.general < 0)
        return false;
    SListItem tile;
    tile.mask = SListItem::kData | SListItem::kImage;
    tile.row = GetItemCount();
    tile.image = row.general;
    // The index this row will get from the push_back below. The row is added only once the tile is
    // in, so a refused tile leaves no row behind.
    tile.data = static_cast<uint32_t>(m_rows.size());
    if (InsertItem(tile, false, true, false) < 0)
        return false;
    m_rows.push_back(row);
    for (size_t column = 0; column < m_kinds.size(); ++column)
        if (m_kinds[column] == KIND_NAME)
            SetItemText(tile.row, static_cast<int32_t>(column), row.name.c_str());
    return true;
}

void CInitGeneralCGListCtrl::DeleteAllRulers() {
    DeleteAllItems();
    m_rows.clear();
}

// Takes a tile's current position, not a row index: if sorting puts the third ruler added first,
// index 0 has item data 2 and gives m_rows[2].
const SInitGeneralRow* CInitGeneralCGListCtrl::GetRow(int32_t index) const {
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    const uint32_t data = GetItemData(index);
    return data < m_rows.size() ? &m_rows[data] : nullptr;
}

int CInitGeneralCGListCtrl::CompareTiles(const CTileGridModel::S_ITEM& first, const CTileGridModel::S_ITEM& second,
                                         intptr_t context) {
    const auto* list = reinterpret_cast<const CInitGeneralCGListCtrl*>(context);
    // Item data without a row compares as equal rather than reading past the vector.
    if (first.itemData >= list->m_rows.size() || second.itemData >= list->m_rows.size())
        return 0;
    return Compare(list->m_rows[first.itemData], list->m_rows[second.itemData], list->m_sortKind, s_descending);
}

void CInitGeneralCGListCtrl::SortBy(int32_t kind) {
    // Set before sorting, since CompareTiles gets the kind from the list and not as an argument.
    m_sortKind = kind;
    SortItems(&CInitGeneralCGListCtrl::CompareTiles, reinterpret_cast<intptr_t>(this));
}

void CInitGeneralCGListCtrl::SortInitialOrder() { SortBy(kInitialOrder); }

bool CInitGeneralCGListCtrl::OnHeaderClick(int32_t column) {
    if (column < 0 || column >= static_cast<int32_t>(m_kinds.size()))
        return false;
    // A new column begins ascending; repeated clicks on it alternate, so the third is ascending
    // again.
    s_descending = column == m_sortColumn ? !s_descending : false;
    m_sortColumn = column;
    SortBy(m_kinds[static_cast<size_t>(column)]);
    return true;
}
