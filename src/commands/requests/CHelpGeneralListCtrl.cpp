/*
 * Keeps generals who are not idle unticked and unselectable once locking is switched on. The locks
 * are set by row position, so they are applied again after each header click, when the rows have
 * been written anew.
 */
#include "commands/requests/CHelpGeneralListCtrl.h"

#include "game/GameDataOps.h"
#include "orvik_plume/CDlgItemNListCtrl.h"

namespace commands {

void CHelpGeneralListCtrl::LockBusyRows() {
    m_lockBusy = true;
    MarkBusyRows();
    ApplyLocks();
}

bool CHelpGeneralListCtrl::OnHeaderClick(int32_t column) {
    const bool sorted = CGeneralListCtrl::OnHeaderClick(column);
    ApplyLocks();
    return sorted;
}

void CHelpGeneralListCtrl::ApplyLocks() {
    if (!m_lockBusy)
        return;
    for (int32_t row = 0; row < GetItemCount(); ++row) {
        const CGeneralListModel::SRow* data = GetRowData(row);
        if (data != nullptr && !IsGeneralIdle(data->general)) {
            // The tick is cleared before the row is closed, so a busy general who was already
            // ticked does not stay among the picks.
            SetItemState(row, 0, orvik_plume::kListStateSelected);
            SetItemSelectable(row, false);
        }
    }
}

int32_t CHelpGeneralListCtrl::CountTickableRows() const {
    const orvik_plume::CDlgItemNListCtrl* item = GetItem();
    if (item == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t row = 0; row < GetItemCount(); ++row)
        if (item->Model().CanPick(row))
            ++count;
    return count;
}

}  // namespace commands
