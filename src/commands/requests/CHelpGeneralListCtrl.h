#pragma once
#include "commands/lists/CGeneralListCtrl.h"

namespace commands {

// The generals a state could send to a battle: with busy rows locked, a general already on a mission shows
// in the busy colour and cannot be ticked, also after a header click has written the rows again.
class CHelpGeneralListCtrl : public CGeneralListCtrl {
public:
    using CGeneralListCtrl::CGeneralListCtrl;

    void LockBusyRows();
    bool OnHeaderClick(int32_t column) override;
    // The rows that can be ticked.
    int32_t CountTickableRows() const;

private:
    void ApplyLocks();

    bool m_lockBusy = false;
};

}  // namespace commands
