#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/CDlgItemEdit.h"

#include <new>

namespace orvik_plume {

// One case per item kind that has its own class.
// Partial: the kinds whose classes are not built yet (the simple items, the lists, the hint text) are made
// as plain items that keep their kind, so their dialogs open and their panes show.
CDlgItemBase* CreateDlgItem(int32_t kind) {
    switch (kind) {
    case DLGITEM_BUTTON:
        return new (std::nothrow) CDlgItemButton();
    case DLGITEM_EDIT:
        return new (std::nothrow) CDlgItemEdit();
    default:
        return new (std::nothrow) CDlgItemBase(kind);
    }
}

}  // namespace orvik_plume
