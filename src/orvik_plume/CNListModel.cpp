/*
 * Keeps the rows of a list in a buffer of fixed capacity, along with their selection, marks,
 * scroll position and order. Allocate must succeed before rows can be inserted; it also takes a
 * second buffer of the same size for the merge sort. Rows are moved by whole copies, so texts,
 * state and select order travel with them. Selection changes go through SetItemState, which keeps
 * the selected count and the select orders in step, and clicks ask CanPick and IsFull what is
 * allowed.
 */
#include "orvik_plume/CNListModel.h"

#include "orvik_plume/AppMemory.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>
#include <new>

namespace orvik_plume {

namespace {

CNListModel::S_ITEM* TakeRows(int32_t capacity) {
    void* block = AllocAppMemory(16, static_cast<uint32_t>(capacity) * sizeof(CNListModel::S_ITEM));
    if (block == nullptr)
        return nullptr;
    auto* rows = static_cast<CNListModel::S_ITEM*>(block);
    // The block is raw memory, so the rows are constructed in place. Free gives it back without
    // running destructors, so S_ITEM must not own anything that needs one.
    for (int32_t i = 0; i < capacity; ++i)
        new (rows + i) CNListModel::S_ITEM();
    return rows;
}

}  // namespace

CNListModel::~CNListModel() { Free(); }

bool CNListModel::Allocate(int32_t capacity) {
    Free();
    // The product is checked in 64 bits, because in a 32-bit build the one in TakeRows would wrap
    // and give a block too small for the rows.
    if (capacity <= 0 || static_cast<uint64_t>(capacity) * sizeof(S_ITEM) > UINT32_MAX)
        return false;
    m_rows = TakeRows(capacity);
    m_scratch = m_rows != nullptr ? TakeRows(capacity) : nullptr;
    // A null scratch covers failure of either buffer. Free leaves the capacity at 0, so InsertItem
    // then refuses rows; the old rows are already gone.
    if (m_scratch == nullptr) {
        Free();
        return false;
    }
    m_capacity = capacity;
    return true;
}

void CNListModel::Free() {
    ReleaseAppMemory(m_rows);
    ReleaseAppMemory(m_scratch);
    m_rows = m_scratch = nullptr;
    m_capacity = m_count = m_top = m_selectedCount = 0;
    m_focus = m_markedRow = -1;
}

void CNListModel::SetVisibleRowCount(int32_t rows) {
    m_visibleRows = std::clamp(rows, 1, kMaxVisibleRows);
    // A taller window lowers the last allowed top: with 50 rows and top 45 at 5 visible, a change
    // to 10 makes MaxTop 40 and pulls the top back to 40.
    SetTopIndex(m_top);
}

int32_t CNListModel::InsertItem(const SListItem& item, bool select, bool selectable, bool selectIfSelectable) {
    if (m_count >= m_capacity || item.row < 0)
        return -1;
    // A row past the end appends: row 99 in a list of 5 becomes row 5.
    const int32_t row = std::min(item.row, m_count);
    for (int32_t i = m_count; i > row; --i)
        m_rows[i] = m_rows[i - 1];
    m_rows[row] = S_ITEM();
    ++m_count;
    SListItem placed = item;
    placed.row = row;
    Apply(placed, select, selectable, selectIfSelectable);
    return row;
}

bool CNListModel::Apply(const SListItem& item, bool select, bool selectable, bool selectIfSelectable) {
    if (!Valid(item.row))
        return false;
    S_ITEM& row = m_rows[item.row];
    if ((item.mask & SListItem::kText) != 0)
        SetItemText(item.row, item.column, item.text);
    if ((item.mask & SListItem::kData) != 0) {
        row.itemData = item.data;
        row.selectable = selectable;
        row.markBits = 0;
        // Selects the row even when it is not selectable, and remembers its data so that CanPick
        // refuses it from then on. Only one such value is kept; a later one replaces it.
        if (select) {
            SetItemState(item.row, kListStateSelected, kListStateSelected);
            m_exclusive = true;
            m_exclusiveData = item.data;
        } else if (selectable && selectIfSelectable) {
            SetItemState(item.row, kListStateSelected, kListStateSelected);
        }
    }
    if ((item.mask & SListItem::kImage) != 0) {
        row.secondColourIndex = item.image;
        if ((item.mask & SListItem::kText) == 0)
            row.colourIndex = item.image;
    }
    return true;
}

bool CNListModel::DeleteItem(int32_t row) {
    if (!Valid(row))
        return false;
    // Deselected while the row still exists, so that the selected count drops and the higher
    // select orders of other rows close up.
    if (IsSelected(row))
        SetItemState(row, 0, kListStateSelected);
    for (int32_t i = row; i + 1 < m_count; ++i)
        m_rows[i] = m_rows[i + 1];
    m_rows[--m_count] = S_ITEM();
    if (m_focus >= m_count)
        m_focus = -1;
    SetTopIndex(m_top);
    return true;
}

bool CNListModel::DeleteAllItems() {
    for (int32_t i = 0; i < m_count; ++i)
        m_rows[i] = S_ITEM();
    m_count = m_top = m_selectedCount = 0;
    m_focus = -1;
    // The row kept from being picked again went with the rows: a refilled list may be picked anywhere.
    m_exclusive = false;
    m_exclusiveData = 0;
    return true;
}

bool CNListModel::DeleteColumn(int32_t column) {
    if (m_columnCount <= 0 || column < 0 || column >= m_columnCount)
        return false;
    --m_columnCount;
    return true;
}

bool CNListModel::SetItemText(int32_t row, int32_t column, const char* text) {
    // The limit is the storage of a row, not m_columnCount, so a cell can be filled before its
    // column is inserted.
    if (!Valid(row) || column < 0 || column >= kMaxColumns)
        return false;
    CopyShiftJisText(m_rows[row].texts[column], kCellBytes, text);
    return true;
}

// The pointer leads into the row buffer: after an insert, delete or sort the same address may hold
// another row's text, and after Free it must not be used.
const char* CNListModel::GetItemText(int32_t row, int32_t column) const {
    if (!Valid(row) || column < 0 || column >= kMaxColumns)
        return "";
    return m_rows[row].texts[column];
}

void CNListModel::SetItemTextColor(int32_t row, uint32_t colour) {
    if (Valid(row))
        m_rows[row].textColour = colour;
}

void CNListModel::SetItemColorIndex(int32_t row, int32_t index) {
    if (Valid(row))
        m_rows[row].colourIndex = index;
}

void CNListModel::SetItemSelectable(int32_t row, bool selectable) {
    if (Valid(row))
        m_rows[row].selectable = selectable;
}

// Only the bits in mask change: old 5, state 2 and mask 3 give (5 & ~3) | (2 & 3) = 6. The
// bookkeeping below runs only when the selected bit flips, so selecting a row twice counts it
// once.
bool CNListModel::SetItemState(int32_t row, int32_t state, int32_t mask) {
    if (!Valid(row))
        return false;
    S_ITEM& item = m_rows[row];
    const int32_t old = item.state;
    item.state = (old & ~mask) | (state & mask);
    const bool wasSelected = (old & kListStateSelected) != 0;
    const bool selected = (item.state & kListStateSelected) != 0;
    if (wasSelected == selected)
        return true;
    if (selected) {
        item.selectOrder = ++m_selectedCount;
        if (!m_multiple && m_selectedCount > 1) {
            for (int32_t i = 0; i < m_count; ++i)
                if (i != row)
                    m_rows[i].state &= ~kListStateSelected;
            m_selectedCount = 1;
        }
    } else {
        --m_selectedCount;
        // Closes the gap in the order: of 1, 2 and 3, dropping 2 turns 3 into 2. The row's own
        // order is zeroed after the loop, which compares against it.
        for (int32_t i = 0; i < m_count; ++i)
            if (m_rows[i].selectOrder > item.selectOrder)
                --m_rows[i].selectOrder;
        item.selectOrder = 0;
    }
    return true;
}

int32_t CNListModel::GetItemState(int32_t row, int32_t mask) const { return Valid(row) ? m_rows[row].state & mask : 0; }

int32_t CNListModel::GetNextItem(int32_t start, int32_t mask) const {
    // The search begins after start, so -1 covers the whole list and passing back the last result
    // finds the next match.
    for (int32_t i = std::max(start + 1, 0); i < m_count; ++i)
        if ((m_rows[i].state & mask) != 0)
            return i;
    return -1;
}

uint32_t CNListModel::GetItemData(int32_t row) const { return Valid(row) ? m_rows[row].itemData : 0; }

const CNListModel::S_ITEM* CNListModel::GetRow(int32_t row) const { return Valid(row) ? &m_rows[row] : nullptr; }

int32_t CNListModel::MaxTop() const { return std::max(0, m_count - m_visibleRows); }

bool CNListModel::SetTopIndex(int32_t row) {
    const int32_t top = std::clamp(row, 0, MaxTop());
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

void CNListModel::SetSelectionMode(bool multiple, int32_t maximum, bool renumberOnDeselect) {
    m_multiple = multiple;
    m_maxSelections = maximum;
    m_renumber = renumberOnDeselect;
    if (!m_multiple)
        m_checkSelect = false;
}

// A maximum of 0 or less means no limit. Single mode is never full, since a new pick there
// replaces the old one.
bool CNListModel::IsFull() const { return m_multiple && m_maxSelections > 0 && m_selectedCount >= m_maxSelections; }

bool CNListModel::CanPick(int32_t row) const {
    if (!Valid(row) || !m_rows[row].selectable)
        return false;
    // Compared by item data, not row number, so the refusal follows the item through sorts and
    // covers other rows with equal data.
    return !(m_exclusive && m_rows[row].itemData == m_exclusiveData);
}

void CNListModel::ClickSelect(int32_t row) {
    if (!Valid(row))
        return;
    if (m_multiple) {
        if (IsFull() && !IsSelected(row))
            return;
        SetItemState(row, m_rows[row].state ^ kListStateSelected, kListStateSelected);
    } else {
        // Mask 255 overwrites the low eight state bits, so other flags among them are cleared, and
        // clicking a selected row leaves it selected.
        SetItemState(row, kListStateSelected, 255);
    }
}

void CNListModel::ClearMarks() {
    for (int32_t i = 0; i < m_count; ++i)
        m_rows[i].markBits = 0;
}

void CNListModel::ToggleMark(int32_t row) {
    if (!Valid(row))
        return;
    // A click on a marked row only unmarks it; a click on another row clears the marks everywhere
    // first, so one row at most carries the mark.
    if ((m_rows[row].markBits & m_markMask) != 0) {
        m_rows[row].markBits = 0;
        return;
    }
    for (int32_t i = 0; i < m_count; ++i)
        m_rows[i].markBits = 0;
    m_rows[row].markBits = m_markMask;
    m_markedRow = row;
}

bool CNListModel::SortItems(CompareFunc compare, intptr_t context) {
    if (compare != nullptr && m_count > 1)
        MergeSort(0, m_count - 1, compare, context);
    return true;
}

void CNListModel::MergeSort(int32_t first, int32_t last, CompareFunc compare, intptr_t context) {
    if (first >= last)
        return;
    const int32_t middle = first + (last - first) / 2;
    MergeSort(first, middle, compare, context);
    MergeSort(middle + 1, last, compare, context);
    // The left half goes to the scratch buffer and is merged back with the right half in place.
    const int32_t leftCount = middle - first + 1;
    // Merging in place works because out stays behind right while left rows remain: for rows 0 to
    // 4, rows 0 to 2 go to the scratch buffer, writing begins at 0 and reading at 3. Right rows
    // that remain at the end are already in place.
    std::copy(m_rows + first, m_rows + middle + 1, m_scratch);
    int32_t left = 0;
    int32_t right = middle + 1;
    int32_t out = first;
    while (left < leftCount && right <= last) {
        // A tie takes the left row, which keeps the sort stable.
        if (compare(m_scratch[left].itemData, m_rows[right].itemData, context) > 0)
            m_rows[out++] = m_rows[right++];
        else
            m_rows[out++] = m_scratch[left++];
    }
    while (left < leftCount)
        m_rows[out++] = m_scratch[left++];
}

float CNListModel::ThumbScale(float pageAreaHeight) const {
    if (m_count <= 0 || pageAreaHeight <= 0.0f)
        return 1.0f;
    const float minimum = 32.0f / pageAreaHeight;
    // The lower bound is capped at 1 because std::clamp needs low <= high: an area of 20 would
    // give 32 / 20 = 1.6.
    return std::clamp(static_cast<float>(m_visibleRows) / static_cast<float>(m_count), std::min(minimum, 1.0f), 1.0f);
}

// Here y grows upwards and pageAreaY is the middle of the area, unlike in CNListInput::ThumbRect.
// With y 100, height 200, pane 200 and 10 of 50 rows visible the thumb is 40 high; top 0 gives 200
// and top 40 gives 200 - 160 = 40.
float CNListModel::ThumbY(float pageAreaY, float pageAreaHeight, float thumbPaneHeight) const {
    const int32_t range = m_count - m_visibleRows;
    if (range <= 0)
        return pageAreaHeight / 2.0f + pageAreaY;
    const float ratio = m_count > 0 ? static_cast<float>(m_visibleRows) / static_cast<float>(m_count) : 1.0f;
    const float thumbHeight = (pageAreaHeight > 0.0f && 32.0f / pageAreaHeight > ratio)
                                  ? 32.0f
                                  : thumbPaneHeight * ThumbScale(pageAreaHeight);
    return pageAreaHeight / 2.0f + pageAreaY -
           (pageAreaHeight - thumbHeight) * static_cast<float>(m_top) / static_cast<float>(range);
}

}  // namespace orvik_plume
