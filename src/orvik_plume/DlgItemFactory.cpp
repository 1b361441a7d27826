/*
 * Turns an item kind number into a new dialog item object, returned through the common base
 * pointer. Kinds without a case of their own still get an object, a plain base item that is told
 * its kind. The caller receives a raw pointer from new and must see to its deletion.
 */
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CDlgItemButton.h"
#include "orvik_plume/CDlgItemCGNListCtrl.h"
#include "orvik_plume/CDlgItemHinttext.h"
#include "orvik_plume/CDlgItemListBox.h"
#include "orvik_plume/CDlgItemListCtrl.h"
#include "orvik_plume/CDlgItemNListCtrl.h"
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
CDlgItemBase* CreateDlgItem(int32_t kind) {
    switch (kind) {
    case DLGITEM_BUTTON:
        // With std::nothrow a failed allocation yields null instead of throwing std::bad_alloc,
        // here and in the other cases, so the result needs a null check.
        return new (std::nothrow) CDlgItemButton();
    // The lists and the hint text.
    case DLGITEM_NLIST:
        return new (std::nothrow) CDlgItemNListCtrl();
    case DLGITEM_CGNLIST:
        return new (std::nothrow) CDlgItemCGNListCtrl();
    case DLGITEM_LISTCTRL:
        return new (std::nothrow) CDlgItemListCtrl();
    case DLGITEM_LISTBOX:
        return new (std::nothrow) CDlgItemListBox();
    case DLGITEM_HINTTEXT:
        return new (std::nothrow) CDlgItemHinttext();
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
        // Only this constructor is passed the kind, because many different kinds can end here and
        // the class alone would not tell them apart.
        return new (std::nothrow) CDlgItemBase(kind);
    }
}

}  // namespace orvik_plume
