#pragma once
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// The rows of an N-list and the rules on them: selection with order numbers, a maximum, exclusive data and
// renumbering, marks, a stable sort and the scroll window. The dialog item draws from it and feeds it the
// pointer through CNListInput; rows live in two buffers of the game heap taken at binding.
class CNListModel {
public:
    static constexpr int kMaxColumns = 32;
    static constexpr int kCellBytes = 64;
    static constexpr int kMaxVisibleRows = 16;
    static constexpr int32_t kNoColour = 255;
    static constexpr uint32_t kDefaultTextColour = 0xFFE6E6E6u;

    struct S_ITEM {
        uint32_t itemData = 0;
        char texts[kMaxColumns][kCellBytes] = {};
        int32_t state = 0;
        bool selectable = false;
        int32_t secondColourIndex = 0;
        int32_t colourIndex = kNoColour;
        int32_t markBits = 0;
        int32_t selectOrder = 0;
        uint32_t textColour = kDefaultTextColour;
    };

    // Compare function of SortItems: the two rows' data words and the caller's context; a positive result puts
    // the first row after the second.
    using CompareFunc = int (*)(uint32_t first, uint32_t second, intptr_t context);

    CNListModel() = default;
    ~CNListModel();
    CNListModel(const CNListModel&) = delete;
    CNListModel& operator=(const CNListModel&) = delete;

    // Takes both row buffers for capacity rows from the game heap. When either cannot be had the list holds
    // no rows at all (capacity 0) and every insert fails. Returns whether the buffers were taken.
    bool Allocate(int32_t capacity);
    void Free();
    int32_t GetCapacity() const { return m_capacity; }

    void SetVisibleRowCount(int32_t rows);
    int32_t GetVisibleRowCount() const { return m_visibleRows; }

    // Appends (or inserts before a later row, moving it down) and applies the item's fields; the new row, or
    // -1 when the list is full.
    int32_t InsertItem(const SListItem& item, bool select, bool selectable, bool selectIfSelectable);
    bool SetItem(const SListItem& item) { return Apply(item, false, true, false); }
    bool DeleteItem(int32_t row);
    bool DeleteAllItems();
    int32_t InsertColumn() { return m_columnCount < kMaxColumns ? m_columnCount++ : -1; }
    // False when there was no column left (callers delete until it fails).
    bool DeleteColumn(int32_t column);
    int32_t GetColumnCount() const { return m_columnCount; }

    bool SetItemText(int32_t row, int32_t column, const char* text);
    const char* GetItemText(int32_t row, int32_t column) const;
    void SetItemTextColor(int32_t row, uint32_t colour);
    void SetItemColorIndex(int32_t row, int32_t index);
    void SetItemSelectable(int32_t row, bool selectable);
    bool SetItemState(int32_t row, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t row, int32_t mask) const;
    int32_t GetNextItem(int32_t start, int32_t mask) const;
    uint32_t GetItemData(int32_t row) const;
    const S_ITEM* GetRow(int32_t row) const;

    int32_t GetItemCount() const { return m_count; }
    int32_t GetSelectedCount() const { return m_selectedCount; }
    int32_t GetTopIndex() const { return m_top; }
    // Top := row, kept inside 0 .. MaxTop; returns whether it moved.
    bool SetTopIndex(int32_t row);
    int32_t MaxTop() const;
    bool Scrolls() const { return m_count > m_visibleRows; }
    bool ScrollBy(int32_t rows) { return SetTopIndex(m_top + rows); }

    void SetCurSel(int32_t row) { m_focus = row; }
    int32_t GetCurSel() const { return m_focus; }

    void SetSelectionMode(bool multiple, int32_t maximum, bool renumberOnDeselect);
    void SetSelectionOption(int32_t maximum) { m_maxSelections = maximum; }
    void SetCheckSelect(bool on) { m_checkSelect = on && m_multiple; }
    bool IsMultiple() const { return m_multiple; }
    bool IsCheckSelect() const { return m_checkSelect; }
    bool RenumbersOnDeselect() const { return m_renumber; }
    // Multiple selection with a maximum that the selected rows have reached: only deselection is allowed.
    bool IsFull() const;
    // Selectable, and not carrying the data of a row inserted as pre-selected.
    bool CanPick(int32_t row) const;
    bool IsSelected(int32_t row) const { return GetItemState(row, kListStateSelected) != 0; }
    // The click rule: multiple selection inverts (a full list only deselects), single selection selects.
    void ClickSelect(int32_t row);

    void SetMarkMask(int32_t mask) { m_markMask = mask; }
    int32_t GetMarkMask() const { return m_markMask; }
    void ClearMarks();
    void ToggleMark(int32_t row);
    int32_t GetMarkedRow() const { return m_markedRow; }

    // Stable: rows that compare equal keep their order. The focus row is left as it is.
    bool SortItems(CompareFunc compare, intptr_t context);

    // Thumb height scale and the thumb pane's y in layout coordinates (y grows upwards).
    float ThumbScale(float pageAreaHeight) const;
    float ThumbY(float pageAreaY, float pageAreaHeight, float thumbPaneHeight) const;

private:
    bool Apply(const SListItem& item, bool select, bool selectable, bool selectIfSelectable);
    bool Valid(int32_t row) const { return row >= 0 && row < m_count; }
    void MergeSort(int32_t first, int32_t last, CompareFunc compare, intptr_t context);

    S_ITEM* m_rows = nullptr;
    S_ITEM* m_scratch = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_columnCount = 0;
    int32_t m_visibleRows = 1;
    int32_t m_top = 0;
    int32_t m_focus = -1;
    bool m_multiple = false;
    int32_t m_maxSelections = 0;
    bool m_renumber = false;
    bool m_checkSelect = false;
    int32_t m_selectedCount = 0;
    bool m_exclusive = false;
    uint32_t m_exclusiveData = 0;
    int32_t m_markMask = 0;
    int32_t m_markedRow = -1;
};

}  // namespace orvik_plume
