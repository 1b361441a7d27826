/*
 * Shows the families of a CFamilyTable as rows that can be sorted by name, member count or mark.
 * Each list item carries an index into m_rows, which holds the family's slot and first member, so
 * sorting moves the items while m_rows stays in the order of insertion. Cell texts are copies:
 * after a change in the table RefreshRow renews them, but a changed first member needs DeleteRows
 * and a new Fill.
 */
#include "editor/lists/CEditFamilyListCtrl.h"

#include "editor/lists/CFamilyTable.h"

#include <cstdio>
#include <cstring>

using namespace orvik_plume;

namespace {

constexpr int32_t kFamilyColumnKinds[] = {CEditFamilyListCtrl::kNameKind, CEditFamilyListCtrl::kMembersKind};
constexpr int32_t kFamilyColumns = 2;

}  // namespace

std::string CEditFamilyListCtrl::FormatCell(int32_t slot, int32_t first, int32_t kind) const {
    if (first < 0 || first >= CFamilyTable::kGenerals)
        return {};
    if (kind == kNameKind) {
        const SGeneralData& g = m_table.Work(first);
        // The name may fill its array without a terminating zero, so the length is bounded by the
        // array size.
        return std::string(g.name, strnlen(g.name, sizeof g.name));
    }
    if (kind == kMembersKind) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(m_table.CountFamilyMembers(slot)));
        return text;
    }
    return {};
}

bool CEditFamilyListCtrl::AddRow(int32_t slot) {
    const int32_t first = m_table.FirstMember(slot);
    if (first < 0)
        return false;
    // The entry goes in first because the item's data is its index. If the insertion fails it is
    // taken out again, so no entry stays without an item.
    m_rows.push_back({slot, first});
    SListItem item;
    item.mask = SListItem::kText | SListItem::kData;
    item.row = GetItemCount();
    // Kept in a local because item.text only points into it and must stay valid through
    // InsertItem.
    const std::string name = FormatCell(slot, first, kFamilyColumnKinds[0]);
    item.text = name.c_str();
    item.data = static_cast<uint32_t>(m_rows.size() - 1);
    const int32_t row = InsertItem(item, false, true, false);
    if (row < 0) {
        m_rows.pop_back();
        return false;
    }
    RefreshRow(row);
    return true;
}

// Adds to whatever rows exist, so call DeleteRows first when refilling. A failed AddRow stops the
// fill and leaves the earlier rows in place.
bool CEditFamilyListCtrl::Fill() {
    for (int32_t slot = 0; slot < CFamilyTable::kSlots; ++slot) {
        const int32_t first = m_table.FirstMember(slot);
        if (first >= 0 && m_table.Work(first).name[0] != '\0' && !AddRow(slot))
            return false;
    }
    RedrawItems();
    return true;
}

void CEditFamilyListCtrl::DeleteRows() {
    DeleteAllItems();
    m_rows.clear();
}

void CEditFamilyListCtrl::RefreshRow(int32_t row) {
    const int32_t slot = GetRowSlot(row);
    const int32_t first = GetRowFirst(row);
    if (first < 0)
        return;
    for (int32_t c = 0; c < kFamilyColumns; ++c)
        SetItemText(row, c, FormatCell(slot, first, kFamilyColumnKinds[c]).c_str());
}

int32_t CEditFamilyListCtrl::GetRowSlot(int32_t row) const {
    if (row < 0 || row >= GetItemCount())
        return -1;
    // After a sort the row number says nothing about m_rows: row 0 may carry data 7, and entry 7
    // is then the right one.
    const uint32_t data = GetItemData(row);
    return data < m_rows.size() ? m_rows[data].slot : -1;
}

int32_t CEditFamilyListCtrl::GetRowFirst(int32_t row) const {
    if (row < 0 || row >= GetItemCount())
        return -1;
    const uint32_t data = GetItemData(row);
    return data < m_rows.size() ? m_rows[data].first : -1;
}

// The comparison receives item data rather than row numbers, so the row has to be searched for
// before its state can be read.
bool CEditFamilyListCtrl::IsMarked(uint32_t data) const {
    for (int32_t row = 0; row < GetItemCount(); ++row)
        if (GetItemData(row) == data)
            return GetItemState(row, kListStateSelected) != 0;
    return false;
}

int CEditFamilyListCtrl::CompareRows(uint32_t a, uint32_t b, int32_t key) const {
    if (a >= m_rows.size() || b >= m_rows.size())
        return 0;
    int result = 0;
    if (key == kNameKind || key == -1) {
        const SGeneralData& ga = m_table.Work(m_rows[a].first);
        const SGeneralData& gb = m_table.Work(m_rows[b].first);
        const int c = std::strncmp(ga.name, gb.name, sizeof ga.name);
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (key == kMembersKind) {
        const int32_t na = m_table.CountFamilyMembers(m_rows[a].slot);
        const int32_t nb = m_table.CountFamilyMembers(m_rows[b].slot);
        // Larger families come first: 12 members against 3 gives -1, or 1 when the order is
        // reversed.
        result = na > nb ? -1 : (na < nb ? 1 : 0);
    } else if (key == kMarkKey) {
        const bool ma = IsMarked(a);
        const bool mb = IsMarked(b);
        result = ma == mb ? 0 : (ma ? -1 : 1);
    }
    return m_sort.reversed ? -result : result;
}

int CEditFamilyListCtrl::Compare(uint32_t a, uint32_t b, intptr_t context) {
    const auto* self = reinterpret_cast<const CEditFamilyListCtrl*>(context);
    return self->CompareRows(a, b, self->m_sortKey);
}

bool CEditFamilyListCtrl::OnHeaderClick(int32_t column) {
    if ((column >= 0 && column < kFamilyColumns) || column == kBushouCheckColumn) {
        // A repeated click flips the direction and another column starts unreversed. m_lastClicked
        // begins at 0, so a first click on the name column already counts as a repeat.
        m_sort.reversed = column == m_lastClicked && !m_sort.reversed;
        // Must be set before SortItems, since Compare reads the key from the object passed as
        // context.
        m_sortKey = column == kBushouCheckColumn ? kMarkKey : kFamilyColumnKinds[column];
        SortItems(&CEditFamilyListCtrl::Compare, reinterpret_cast<intptr_t>(this));
        SetSortMark(column, m_sort.reversed);
        RedrawItems();
    }
    m_lastClicked = column;
    return true;
}
