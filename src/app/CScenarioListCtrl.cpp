/*
 * Fills a list with the scenarios of one mode and maps the selected row back to its entry. The
 * list keeps a pointer to the caller's vector, which must stay alive and unchanged until the next
 * fill.
 */
#include "app/CScenarioListCtrl.h"

#include <cstdio>

using namespace orvik_plume;

bool CScenarioListCtrl::IsInMode(const STitleScenarioRow& row, int32_t mode) {
    const bool builtIn = row.listIndex >= 0 && row.listIndex <= 255;
    // With list index 300, mode 1 compares true with false and rejects the row, while mode 2
    // compares false with false and accepts it.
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
        std::snprintf(year, sizeof(year), "%4d", static_cast<int>(entry.startYear));
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        item.row = GetItemCount();
        item.text = year;
        // Filtering makes row and entry numbers differ: if only entry 2 matches, row 0 carries 2.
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
