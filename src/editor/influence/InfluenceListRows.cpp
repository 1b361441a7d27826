/*
 * Rebuilds an influence list from prepared rows, appending them in the given order.
 */
#include "editor/influence/InfluenceListRows.h"

#include <cstdio>

void FillInfluenceListRows(orvik_plume::CNListCtrl& list, const SGameRecordTables& tables,
                           const std::vector<SInfluenceRow>& rows, const std::string& none, const std::string& yes,
                           const std::string& no) {
    list.DeleteAllItems();
    for (const SInfluenceRow& row : rows) {
        char number[16];
        // Shows the record's place in the table, not the row's: influences[4] reads " 5" even when
        // it is the second row.
        std::snprintf(number, sizeof(number), "%2d", static_cast<int>(row.record - tables.influences) + 1);
        orvik_plume::SListItem item;
        item.mask = orvik_plume::SListItem::kText | orvik_plume::SListItem::kData;
        item.row = list.GetItemCount();
        item.text = number;
        item.data = static_cast<uint32_t>(row.number);
        const int32_t at = list.InsertItem(item, false, true, false);
        // A refused insert ends the filling, since there is no row to put the other texts in.
        if (at < 0)
            break;
        for (int32_t column = 1; column < 8; ++column)
            list.SetItemText(at, column, FormatInfluenceField(tables, row.record, column, none, yes, no).c_str());
        list.SetItemColorIndex(at, row.record->colour);
    }
}
