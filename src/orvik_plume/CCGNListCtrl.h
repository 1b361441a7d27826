#pragma once
#include "orvik_plume/CTileGridModel.h"
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

class CDataExchange;
class CDlgItemCGNListCtrl;

// The dialogs' handle on a tile-grid list: bound with DDX_CGNListCtrl, filled, sorted, and told of
// selection changes and header clicks (true when handled, which keeps the event from the dialog).
class CCGNListCtrl {
public:
    CCGNListCtrl() = default;
    CCGNListCtrl(const CCGNListCtrl&) = delete;
    CCGNListCtrl& operator=(const CCGNListCtrl&) = delete;
    virtual ~CCGNListCtrl();

    virtual void OnDestroyList() {}
    virtual bool OnSelChange() { return false; }
    virtual bool OnHeaderClick(int32_t /*column*/) { return false; }

    bool IsBound() const { return m_item != nullptr; }
    CDlgItemCGNListCtrl* GetItem() const { return m_item; }

    // The new tile, or -1 when the storage is full or the list unbound.
    int32_t InsertItem(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable);
    bool SetItem(const SListItem& item);
    bool DeleteItem(int32_t index);
    bool DeleteAllItems();
    int32_t InsertColumn(int32_t column, const char* text);
    bool DeleteColumn(int32_t column);
    bool SetItemText(int32_t index, int32_t column, const char* text);
    bool SetItemState(int32_t index, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t index, int32_t mask) const;
    int32_t GetNextItem(int32_t start, int32_t mask) const;
    uint32_t GetItemData(int32_t index) const;
    int32_t GetItemCount() const;
    int32_t GetSelectedCount() const;
    int32_t GetItemSelectOrder(int32_t index) const;
    int32_t GetTopIndex() const;
    void SetTopIndex(int32_t index, bool updateThumb);
    int32_t RowToIndex(int32_t position) const;
    void SetSelectionMode(bool multiple, int32_t limit, bool numbered);
    void SetPageSize(int32_t tiles);
    void SetItemsPerLine(int32_t tiles);
    void UpdateScrollBar();
    bool SortItems(CTileGridModel::CompareFunc compare, intptr_t context);

private:
    friend class CDlgItemCGNListCtrl;
    CDlgItemCGNListCtrl* m_item = nullptr;
};

// Binds the wrapper to the dialog's tile-grid item of that id with storage for capacity tiles (first call);
// later calls that load data redraw the tiles.
void DDX_CGNListCtrl(CDataExchange* pDX, int32_t id, CCGNListCtrl* list, int32_t capacity);

}  // namespace orvik_plume
