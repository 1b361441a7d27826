/*
 * Fills a list control with battlefields, one row per map, and turns rows and selections back into
 * map ids through the data kept with each row.
 */
#include "editor/battlefield/CEditBattleFieldListCtrl.h"

#include <cstdio>

using namespace orvik_plume;

void CEditBattleFieldListCtrl::Fill(const std::vector<SRow>& rows) {
    DeleteAllItems();
    for (const SRow& row : rows) {
        char number[16];
        std::snprintf(number, sizeof(number), "%d", static_cast<int>(row.number));
        SListItem item;
        item.mask = SListItem::kText | SListItem::kData;
        // Appends: the row count before the insert is the new row's index.
        item.row = GetItemCount();
        item.text = number;
        item.data = row.mapId;
        const int32_t at = InsertItem(item, false, true, false);
        // A failed insert ends the filling, but the rows already in still get the refresh.
        if (at < 0)
            break;
        SetItemText(at, 1, row.name.c_str());
    }
    Refresh();
}

int32_t CEditBattleFieldListCtrl::MapIdOfRow(int32_t row) const {
    // FirstSelectedMapId passes -1 here when nothing is selected and gets -1 back.
    if (row < 0 || row >= GetItemCount())
        return -1;
    return static_cast<int32_t>(GetItemData(row));
}

std::vector<uint8_t> CEditBattleFieldListCtrl::SelectedMapIds() const {
    std::vector<uint8_t> ids;
    for (int32_t row = GetNextItem(-1, kListStateSelected); row >= 0; row = GetNextItem(row, kListStateSelected))
        ids.push_back(static_cast<uint8_t>(GetItemData(row)));
    return ids;
}
