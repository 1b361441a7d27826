/*
 * Forwards list calls to the dialog item this wrapper is bound to, which gives access to the row
 * model, the input state and the panes. Without a bound item a call does nothing and returns a
 * fallback such as -1, 0 or false. Redraws go through Draw, which stays quiet while redraw holds
 * are alive; the last hold to end draws once for all of them. DDX_NListCtrl makes the binding on
 * the first data exchange, so rows can be filled only after it, and the destructor undoes it.
 */
#include "orvik_plume/CNListCtrl.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemNListCtrl.h"

namespace orvik_plume {

// The derived list class is already destroyed when this runs, so a virtual call made on the object
// from here on reaches CNListCtrl's own version and not the override.
CNListCtrl::~CNListCtrl() {
    if (m_item != nullptr)
        m_item->Unbind(this);
}

void CNListCtrl::Draw(CDlgItemNListCtrl& list) const {
    if (m_redrawHolds == 0)
        list.RedrawAll();
}

// Holds are counted rather than flagged, so they may nest: with two alive the count is 2, and the
// end of the inner one leaves 1 and draws nothing. The list must outlive the hold, which keeps a
// reference to it.
CNListCtrl::CRedrawHold::CRedrawHold(CNListCtrl& list) : m_list(list) { ++m_list.m_redrawHolds; }

CNListCtrl::CRedrawHold::~CRedrawHold() {
    // The count has to drop before RedrawItems runs, because that call goes through Draw, which
    // would otherwise still see a hold and skip the drawing.
    if (--m_list.m_redrawHolds == 0)
        m_list.RedrawItems();
}

namespace {
// Runs call on the bound item, or returns fallback when there is none. Result is deduced from
// fallback alone and the value of call is converted to it, so GetItemData passes 0u to keep its
// values unsigned.
template <class Result, class Call>
Result ForwardToRows(CDlgItemNListCtrl* item, Result fallback, Call call) {
    return item != nullptr ? call(*item) : fallback;
}
}  // namespace

int32_t CNListCtrl::InsertItem(const SListItem& item, bool select, bool selectable, bool selectIfSelectable) {
    return ForwardToRows(m_item, -1, [&](CDlgItemNListCtrl& list) {
        const int32_t row = list.Model().InsertItem(item, select, selectable, selectIfSelectable);
        Draw(list);
        return row;
    });
}

bool CNListCtrl::SetItem(const SListItem& item) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        const bool done = list.Model().SetItem(item);
        Draw(list);
        return done;
    });
}

bool CNListCtrl::DeleteItem(int32_t row) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        const bool done = list.Model().DeleteItem(row);
        Draw(list);
        return done;
    });
}

bool CNListCtrl::DeleteAllItems() {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        list.Model().DeleteAllItems();
        Draw(list);
        return true;
    });
}

int32_t CNListCtrl::InsertColumn(int32_t column, const char*) {
    return ForwardToRows(m_item, -1, [&](CDlgItemNListCtrl& list) { return list.Model().InsertColumn() >= 0 ? column : -1; });
}

bool CNListCtrl::DeleteColumn(int32_t column) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) { return list.Model().DeleteColumn(column); });
}

bool CNListCtrl::SetItemText(int32_t row, int32_t column, const char* text) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        const bool done = list.Model().SetItemText(row, column, text);
        Draw(list);
        return done;
    });
}

void CNListCtrl::SetItemTextColor(int32_t row, uint32_t colour) {
    // The 0 is a dummy: ForwardToRows needs a result type, so the void setters pass and return a
    // value that is dropped.
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetItemTextColor(row, colour);
        Draw(list);
        return 0;
    });
}

void CNListCtrl::SetItemColorIndex(int32_t row, int32_t index) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetItemColorIndex(row, index);
        Draw(list);
        return 0;
    });
}

void CNListCtrl::SetItemSelectable(int32_t row, bool selectable) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetItemSelectable(row, selectable);
        return 0;
    });
}

bool CNListCtrl::SetItemState(int32_t row, int32_t state, int32_t mask) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        list.Model().SetItemState(row, state, mask);
        Draw(list);
        return true;
    });
}

int32_t CNListCtrl::GetItemState(int32_t row, int32_t mask) const {
    return ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) { return list.Model().GetItemState(row, mask); });
}

int32_t CNListCtrl::GetNextItem(int32_t start, int32_t mask) const {
    return ForwardToRows(m_item, -1, [&](CDlgItemNListCtrl& list) { return list.Model().GetNextItem(start, mask); });
}

uint32_t CNListCtrl::GetItemData(int32_t row) const {
    return ForwardToRows(m_item, 0u, [&](CDlgItemNListCtrl& list) { return list.Model().GetItemData(row); });
}

int32_t CNListCtrl::GetItemCount() const {
    return ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) { return list.Model().GetItemCount(); });
}

int32_t CNListCtrl::GetSelectedCount() const {
    return ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) { return list.Model().GetSelectedCount(); });
}

int32_t CNListCtrl::GetVisibleRowCount() const {
    return ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) { return list.Model().GetVisibleRowCount(); });
}

int32_t CNListCtrl::GetTopIndex() const {
    return ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) { return list.Model().GetTopIndex(); });
}

void CNListCtrl::SetTopIndex(int32_t row) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        // The model clamps the row first, so asking for a top beyond either end redraws only if
        // the top really moved.
        if (list.Model().SetTopIndex(row))
            Draw(list);
        return 0;
    });
}

// The pointer moves the current row as well: CNListInput sets it to the row being hovered, or to
// -1 when there is none, so a value set here may be replaced in the next input pass.
void CNListCtrl::SetCurSel(int32_t row) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetCurSel(row);
        return 0;
    });
}

int32_t CNListCtrl::GetCurSel() const {
    return ForwardToRows(m_item, -1, [&](CDlgItemNListCtrl& list) { return list.Model().GetCurSel(); });
}

void CNListCtrl::SetSelectionMode(bool multiple, int32_t maximum, bool renumberOnDeselect) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetSelectionMode(multiple, maximum, renumberOnDeselect);
        return 0;
    });
}

void CNListCtrl::SetSelectionOption(int32_t maximum) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetSelectionOption(maximum);
        return 0;
    });
}

void CNListCtrl::SetCheckSelect(bool on) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetCheckSelect(on);
        return 0;
    });
}

void CNListCtrl::SetMarkMask(int32_t mask) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().SetMarkMask(mask);
        Draw(list);
        return 0;
    });
}

void CNListCtrl::ShowColumnRange(int32_t first, int32_t last) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.ShowColumnRange(first, last);
        return 0;
    });
}

void CNListCtrl::ClearMarks() {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        list.Model().ClearMarks();
        return 0;
    });
}

int32_t CNListCtrl::GetMarkedRow() const {
    return ForwardToRows(m_item, -1, [&](CDlgItemNListCtrl& list) { return list.Model().GetMarkedRow(); });
}

void CNListCtrl::SetSortMark(int32_t column, bool descending) {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        // The sort mark is header state kept by the input object, not by the model. Setting it
        // leaves the row order alone; SortItems changes that.
        list.Input().Headers().SetSortMark(column, descending);
        Draw(list);
        return 0;
    });
}

bool CNListCtrl::SortItems(CNListModel::CompareFunc compare, intptr_t context) {
    return ForwardToRows(m_item, false, [&](CDlgItemNListCtrl& list) {
        list.Model().SortItems(compare, context);
        Draw(list);
        return true;
    });
}

void CNListCtrl::RedrawItems() {
    ForwardToRows(m_item, 0, [&](CDlgItemNListCtrl& list) {
        Draw(list);
        return 0;
    });
}

void DDX_NListCtrl(CDataExchange* pDX, int32_t id, CNListCtrl* list, int32_t capacity) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || list == nullptr)
        return;
    // A bound list keeps its item, and capacity is not looked at again. With m_bSaveAndValidate
    // true the data flows out of the dialog, so there is nothing to redraw.
    if (list->IsBound()) {
        if (!pDX->m_bSaveAndValidate)
            list->RedrawItems();
        return;
    }
    CDlgItemBase* item = pDX->m_pDlgWnd->GetDlgItem(id);
    // The kind check is what makes the static_cast below valid, since GetDlgItem hands back only
    // the base type.
    if (item == nullptr || item->GetKind() != DLGITEM_NLIST)
        return;
    static_cast<CDlgItemNListCtrl*>(item)->Bind(list, capacity);
}

}  // namespace orvik_plume
