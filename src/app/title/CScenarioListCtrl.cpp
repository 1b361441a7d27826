/*
 * Fills a list control with the scenarios of one tab and sorts it on header clicks. Each row
 * carries as its data the index of its entry in the caller's vector, and both the selection and
 * the sort go back to the entry through that index. The list keeps only a pointer to the vector,
 * so the vector must outlive the list's use of it and keep its order until the next Fill.
 */
#include "app/title/CScenarioListCtrl.h"

#include "app/util/ListSortCompare.h"

#include <cstdio>

using namespace orvik_plume;

// List index 3 is built in, while -1 and 256 are not. Any mode other than MODE_ALL and
// MODE_BUILT_IN acts like MODE_USER.
bool CScenarioListCtrl::IsInMode(const STitleScenarioRow& row, int32_t mode) {
    const bool builtIn = row.listIndex >= 0 && row.listIndex <= 255;
    return mode == MODE_ALL || (mode == MODE_BUILT_IN) == builtIn;
}

bool CScenarioListCtrl::Fill(const std::vector<STitleScenarioRow>& entries, int32_t mode, const std::string& yearWord) {
    m_mode = mode;
    m_entries = &entries;
    DeleteAllItems();
    for (size_t i = 0; i < entries.size(); ++i) {
        const STitleScenarioRow& entry = entries[i];
        if (!IsInMode(entry, mode))
            continue;
        char year[16];
        // Padding to four places turns 189 into " 189".
        std::snprintf(year, sizeof(year), "%4d", static_cast<int>(entry.startYear));
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = GetItemCount();
        item.text = year;
        // The position in the vector, not the row: with a tab filter or after a sort the two
        // differ.
        item.data = static_cast<uint32_t>(i);
        const int32_t row = InsertItem(item, false, true, false);
        if (row < 0)
            return false;
        SetItemText(row, 1, yearWord.c_str());
        SetItemText(row, 2, entry.name.c_str());
    }
    Refresh();
    return true;
}

const STitleScenarioRow* CScenarioListCtrl::GetSelected() const {
    const int32_t row = GetNextItem(-1, kListStateSelected);
    if (row < 0 || m_entries == nullptr)
        return nullptr;
    const uint32_t index = GetItemData(row);
    return index < m_entries->size() ? &(*m_entries)[index] : nullptr;
}

int CScenarioListCtrl::Compare(const STitleScenarioRow& first, const STitleScenarioRow& second, int32_t kind,
                               bool descending) {
    switch (kind) {
    case KIND_YEAR: return CompareNumbersForSort(first.startYear, second.startYear, false, descending);
    case KIND_NAME: return CompareTextForSort(first.name.c_str(), second.name.c_str(), descending);
    default: return 0;  // the year word is the same on every row
    }
}

// The sort passes the data of two rows, and the context is the list itself, since a static
// callback has no object of its own.
int CScenarioListCtrl::CompareRows(uint32_t first, uint32_t second, intptr_t context) {
    const auto* list = reinterpret_cast<const CScenarioListCtrl*>(context);
    if (list->m_entries == nullptr || first >= list->m_entries->size() || second >= list->m_entries->size())
        return 0;
    return Compare((*list->m_entries)[first], (*list->m_entries)[second], list->m_sortKind, s_descending);
}

bool CScenarioListCtrl::OnHeaderClick(int32_t column) {
    if (column < 0 || column >= kColumns)
        return false;
    // The direction and the kind must be set before SortItems, because CompareRows reads them.
    s_descending = column == m_sortColumn ? !s_descending : false;
    m_sortColumn = column;
    // Columns 0, 1 and 2 give 1, 2 and 4, the values of EColumnKind.
    m_sortKind = 1 << column;
    SortItems(&CScenarioListCtrl::CompareRows, reinterpret_cast<intptr_t>(this));
    SetSortMark(column, s_descending);
    Refresh();
    return true;
}
