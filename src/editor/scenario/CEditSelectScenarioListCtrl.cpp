/*
 * Shows chosen entries of a scenario vector it does not own. Each row stores its entry's index in
 * the vector, and GetEntry and CompareEntries use that index to reach the entry, so sorting moves
 * rows and leaves the vector alone. Bind comes before Fill, and a vector whose elements have
 * shifted needs another Fill before its rows are right again.
 */
#include "editor/scenario/CEditSelectScenarioListCtrl.h"

#include "app/util/ListSortCompare.h"

#include <cstdio>

using namespace orvik_plume;

bool CEditSelectScenarioListCtrl::Fill(int32_t filter, const std::string& yearWord) {
    m_filter = filter;
    DeleteAllItems();
    if (m_entries == nullptr)
        return false;
    for (size_t i = 0; i < m_entries->size(); ++i) {
        const SScenarioListEntry& entry = (*m_entries)[i];
        if (!PassesScenarioFilter(entry, filter, m_user))
            continue;
        char year[16];
        // Padded to two places: 5 becomes " 5". Sorting uses the number itself.
        std::snprintf(year, sizeof(year), "%2d", static_cast<int>(entry.firstYear));
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = GetItemCount();
        item.text = year;
        // The index in the vector, not the row: if entries 0 and 1 are filtered out, entry 2 sits
        // in row 0 with data 2.
        item.data = static_cast<uint32_t>(i);
        const int32_t row = InsertItem(item, false, true, false);
        if (row < 0)
            return false;
        SetItemText(row, 1, yearWord.c_str());
        SetItemText(row, 2, entry.name);
    }
    Refresh();
    return true;
}

const SScenarioListEntry* CEditSelectScenarioListCtrl::GetEntry(int32_t row) const {
    if (row < 0 || m_entries == nullptr)
        return nullptr;
    const uint32_t index = GetItemData(row);
    return index < m_entries->size() ? &(*m_entries)[index] : nullptr;
}

// Static because the sort takes a plain function; the list arrives through the context. An index
// past the end compares as equal instead of being read.
int CEditSelectScenarioListCtrl::CompareEntries(uint32_t first, uint32_t second, intptr_t context) {
    const auto* list = reinterpret_cast<const CEditSelectScenarioListCtrl*>(context);
    if (list->m_entries == nullptr || first >= list->m_entries->size() || second >= list->m_entries->size())
        return 0;
    const SScenarioListEntry& a = (*list->m_entries)[first];
    const SScenarioListEntry& b = (*list->m_entries)[second];
    switch (list->m_sortColumn) {
    case 0: return CompareNumbersForSort(a.firstYear, b.firstYear, false, s_descending);
    case 2: return CompareTextForSort(a.name, b.name, s_descending);
    default: return 0;
    }
}

bool CEditSelectScenarioListCtrl::OnHeaderClick(int32_t column) {
    if (column < 0 || column >= kColumns)
        return false;
    m_sort.Click(column, s_descending);
    // Set before sorting, because CompareEntries reads it to pick the field. Column 1 still takes
    // the click and the mark.
    m_sortColumn = column;
    if (column != 1)
        SortItems(&CEditSelectScenarioListCtrl::CompareEntries, reinterpret_cast<intptr_t>(this));
    SetSortMark(column, s_descending);
    Refresh();
    return true;
}
