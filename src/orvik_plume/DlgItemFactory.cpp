#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/CDlgItemCheckBox.h"
#include "orvik_plume/CDlgItemComboBox.h"
#include "orvik_plume/CDlgItemEdit.h"
#include "orvik_plume/CDlgItemRadioButton.h"
#include "orvik_plume/CDlgItemSlider.h"
#include "orvik_plume/CDlgItemSpin.h"
#include "orvik_plume/CDlgItemTab.h"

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
    case DLGITEM_CHECKBOX:
        return new (std::nothrow) CDlgItemCheckBox();
    case DLGITEM_RADIO:
        return new (std::nothrow) CDlgItemRadioButton();
    case DLGITEM_SLIDER:
        return new (std::nothrow) CDlgItemSlider();
    case DLGITEM_SPIN:
        return new (std::nothrow) CDlgItemSpin();
    case DLGITEM_COMBOBOX:
        return new (std::nothrow) CDlgItemComboBox();
    case DLGITEM_TAB:
        return new (std::nothrow) CDlgItemTab();
    default:
        return new (std::nothrow) CDlgItemBase(kind);
    }
}

}  // namespace orvik_plume
