/*
 * Forwards list calls to the tile-grid item the wrapper is bound to, whose model holds the tiles.
 * Calls that change tiles go through Change, which redraws afterwards, while queries go through
 * ForwardToTiles alone. With no item bound, both return the caller's fallback and do nothing else.
 * DDX_CGNListCtrl makes the binding and the destructor ends it.
 */
#include "orvik_plume/CCGNListCtrl.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CDlgItemCGNListCtrl.h"

namespace orvik_plume {

// The item is told to unbind, so that it does not go on using a destroyed wrapper.
CCGNListCtrl::~CCGNListCtrl() {
    if (m_item != nullptr)
        m_item->Unbind(this);
}

namespace {
// The fallback fixes the result type, so the call's result must convert to it. The call is not run
// when item is null.
template <class Result, class Call>
Result ForwardToTiles(CDlgItemCGNListCtrl* item, Result fallback, Call call) {
    return item != nullptr ? call(*item) : fallback;
}
// Runs a change on the tiles and draws them again.
template <class Call>
auto Change(CDlgItemCGNListCtrl* item, decltype(std::declval<Call>()(std::declval<CTileGridModel&>())) fallback,
            Call call) {
    // The redraw follows whatever the model returned, so a refused change also redraws. The result
    // is kept in a variable meanwhile, which is why the call must return a value and not void.
    return ForwardToTiles(item, fallback, [&](CDlgItemCGNListCtrl& list) {
        auto result = call(list.Model());
        list.RedrawAll();
        return result;
    });
}
}  // namespace

int32_t CCGNListCtrl::InsertItem(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable) {
    return Change(m_item, -1,
                  [&](CTileGridModel& m) { return m.InsertItem(item, select, selectable, selectWhenSelectable); });
}
bool CCGNListCtrl::SetItem(const SListItem& item) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.SetItem(item); });
}
bool CCGNListCtrl::DeleteItem(int32_t index) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.DeleteItem(index); });
}
bool CCGNListCtrl::DeleteAllItems() {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.DeleteAllItems(); });
}
int32_t CCGNListCtrl::InsertColumn(int32_t column, const char*) {
    // The model's result serves just as a success test: the caller gets its own column number
    // back, so asking for column 5 returns 5 even if the model answers 0. The text is ignored.
    return Change(m_item, -1, [&](CTileGridModel& m) { return m.InsertColumn() >= 0 ? column : -1; });
}
bool CCGNListCtrl::DeleteColumn(int32_t column) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.DeleteColumn(column); });
}
bool CCGNListCtrl::SetItemText(int32_t index, int32_t column, const char* text) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.SetItemText(index, column, text); });
}
bool CCGNListCtrl::SetItemState(int32_t index, int32_t state, int32_t mask) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.SetItemState(index, state, mask); });
}
int32_t CCGNListCtrl::GetItemState(int32_t index, int32_t mask) const {
    return ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetItemState(index, mask); });
}
int32_t CCGNListCtrl::GetNextItem(int32_t start, int32_t mask) const {
    // An unbound list answers -1 here but 0 for states, data and counts, so check IsBound where an
    // unbound list must be told from an empty one.
    return ForwardToTiles(m_item, -1, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetNextItem(start, mask); });
}
uint32_t CCGNListCtrl::GetItemData(int32_t index) const {
    return ForwardToTiles(m_item, 0u, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetItemData(index); });
}
int32_t CCGNListCtrl::GetItemCount() const {
    return ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetItemCount(); });
}
int32_t CCGNListCtrl::GetSelectedCount() const {
    return ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetSelectedCount(); });
}
int32_t CCGNListCtrl::GetItemSelectOrder(int32_t index) const {
    return ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetItemSelectOrder(index); });
}
int32_t CCGNListCtrl::GetTopIndex() const {
    return ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) { return l.Model().GetTopIndex(); });
}
void CCGNListCtrl::SetTopIndex(int32_t index, bool updateThumb) {
    ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) {
        // The model call stands first so that it runs even when updateThumb is true; swapped, the
        // short-circuit would skip the scroll. Without updateThumb, a false result from the model
        // saves the redraw.
        if (l.Model().SetTopIndex(index) || updateThumb)
            l.RedrawAll();
        return 0;
    });
}
int32_t CCGNListCtrl::RowToIndex(int32_t position) const {
    return ForwardToTiles(m_item, -1, [&](CDlgItemCGNListCtrl& l) { return l.Model().RowToIndex(position); });
}
// The numbering flag goes to both the model and the item, and both have it before the tiles are
// redrawn.
void CCGNListCtrl::SetSelectionMode(bool multiple, int32_t limit, bool numbered) {
    ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) {
        l.Model().SetSelectionMode(multiple, limit, numbered);
        l.SetNumberedMarks(numbered);
        l.RedrawAll();
        return 0;
    });
}
void CCGNListCtrl::SetPageSize(int32_t tiles) {
    Change(m_item, 0, [&](CTileGridModel& m) {
        // The model's result is not used, so the lambda returns a dummy 0 for Change to store and
        // pass back.
        m.SetPageSize(tiles);
        return 0;
    });
}
void CCGNListCtrl::SetItemsPerLine(int32_t tiles) {
    Change(m_item, 0, [&](CTileGridModel& m) {
        m.SetItemsPerLine(tiles);
        return 0;
    });
}
// Redraws the tiles without touching the model; DDX_CGNListCtrl relies on it for later loads.
void CCGNListCtrl::UpdateScrollBar() {
    ForwardToTiles(m_item, 0, [&](CDlgItemCGNListCtrl& l) {
        l.RedrawAll();
        return 0;
    });
}
bool CCGNListCtrl::SortItems(CTileGridModel::CompareFunc compare, intptr_t context) {
    return Change(m_item, false, [&](CTileGridModel& m) { return m.SortItems(compare, context); });
}

void DDX_CGNListCtrl(CDataExchange* pDX, int32_t id, CCGNListCtrl* list, int32_t capacity) {
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || list == nullptr)
        return;
    // Once the list is bound, id and capacity no longer matter: a load redraws and a save does
    // nothing. An unbound list goes on to bind in either direction.
    if (list->IsBound()) {
        if (!pDX->m_bSaveAndValidate)
            list->UpdateScrollBar();
        return;
    }
    CDlgItemBase* item = pDX->m_pDlgWnd->GetDlgItem(id);
    // The kind check is what makes the static_cast below valid, so a new item kind must not share
    // this value.
    if (item == nullptr || item->GetKind() != DLGITEM_CGNLIST)
        return;
    static_cast<CDlgItemCGNListCtrl*>(item)->Bind(list, capacity);
}

}  // namespace orvik_plume
