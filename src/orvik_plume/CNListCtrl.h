#pragma once
#include "orvik_plume/CNListModel.h"
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

class CDataExchange;
class CDlgItemNListCtrl;

// The game's handle on an N-list: list classes derive from it, bind it with DDX_NListCtrl, fill and sort
// it, and react to selection and header clicks (returning true when they handled them, which keeps the
// event from the dialog).
class CNListCtrl {
public:
    CNListCtrl() = default;
    CNListCtrl(const CNListCtrl&) = delete;
    CNListCtrl& operator=(const CNListCtrl&) = delete;
    virtual ~CNListCtrl();

    virtual void OnDestroyList() {}
    virtual bool OnSelChange() { return false; }
    virtual bool OnHeaderClick(int32_t /*column*/) { return false; }

    bool IsBound() const { return m_item != nullptr; }
    CDlgItemNListCtrl* GetItem() const { return m_item; }

    // The new row, or -1 when the list is full or unbound.
    int32_t InsertItem(const SListItem& item, bool select, bool selectable, bool selectIfSelectable);
    bool SetItem(const SListItem& item);
    bool DeleteItem(int32_t row);
    bool DeleteAllItems();
    int32_t InsertColumn(int32_t column, const char* text);
    bool DeleteColumn(int32_t column);
    bool SetItemText(int32_t row, int32_t column, const char* text);
    void SetItemTextColor(int32_t row, uint32_t colour);
    void SetItemColorIndex(int32_t row, int32_t index);
    void SetItemSelectable(int32_t row, bool selectable);
    bool SetItemState(int32_t row, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t row, int32_t mask) const;
    int32_t GetNextItem(int32_t start, int32_t mask) const;
    uint32_t GetItemData(int32_t row) const;
    int32_t GetItemCount() const;
    int32_t GetSelectedCount() const;
    int32_t GetVisibleRowCount() const;
    int32_t GetTopIndex() const;
    void SetTopIndex(int32_t row);
    void SetCurSel(int32_t row);
    int32_t GetCurSel() const;
    void SetSelectionMode(bool multiple, int32_t maximum, bool renumberOnDeselect);
    void SetSelectionOption(int32_t maximum);
    void SetCheckSelect(bool on);
    void SetMarkMask(int32_t mask);
    void ClearMarks();
    int32_t GetMarkedRow() const;
    void SetSortMark(int32_t column, bool descending);
    // Only the columns first-last (with column 0) are shown; nothing when unbound.
    void ShowColumnRange(int32_t first, int32_t last);
    bool SortItems(CNListModel::CompareFunc compare, intptr_t context);
    void RedrawItems();
    void Refresh() { RedrawItems(); }

    // While one is alive the setters change the rows without drawing them, and the last one to end draws
    // the list once: a fill of hundreds of rows cell by cell would otherwise draw every visible pane per cell.
    class CRedrawHold {
    public:
        explicit CRedrawHold(CNListCtrl& list);
        ~CRedrawHold();
        CRedrawHold(const CRedrawHold&) = delete;
        CRedrawHold& operator=(const CRedrawHold&) = delete;

    private:
        CNListCtrl& m_list;
    };

private:
    friend class CDlgItemNListCtrl;
    void Draw(CDlgItemNListCtrl& list) const;

    CDlgItemNListCtrl* m_item = nullptr;
    int32_t m_redrawHolds = 0;
};

// Binds the wrapper to the dialog's N-list item of that id with row buffers for capacity rows (first call);
// later calls that load data redraw the rows.
void DDX_NListCtrl(CDataExchange* pDX, int32_t id, CNListCtrl* list, int32_t capacity);

}  // namespace orvik_plume
