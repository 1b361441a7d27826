#include "orvik_plume/CTileGridModel.h"

#include "orvik_plume/AppMemory.h"
#include "orvik_plume/ShiftJis.h"

#include <algorithm>
#include <new>
#include <utility>

namespace orvik_plume {

CTileGridModel::~CTileGridModel() { Free(); }

bool CTileGridModel::Allocate(int32_t capacity) {
    Free();
    if (capacity <= 0 || static_cast<uint64_t>(capacity) * sizeof(S_ITEM) > UINT32_MAX)
        return false;
    void* block = AllocAppMemory(16, static_cast<uint32_t>(capacity) * sizeof(S_ITEM));
    if (block == nullptr)
        return false;
    m_tiles = static_cast<S_ITEM*>(block);
    for (int32_t i = 0; i < capacity; ++i)
        new (m_tiles + i) S_ITEM();
    m_capacity = capacity;
    return true;
}

void CTileGridModel::Free() {
    ReleaseAppMemory(m_tiles);
    m_tiles = nullptr;
    m_capacity = m_count = m_top = m_selectionCounter = 0;
}

void CTileGridModel::SetPageGeometry(int32_t pageSize, int32_t tilesPerLine) {
    m_maxPageSize = std::clamp(pageSize, 1, kMaxPageSize);
    m_pageSize = m_maxPageSize;
    m_tilesPerLine = std::max(tilesPerLine, 1);
    UpdateLines();
}

void CTileGridModel::SetPageSize(int32_t tiles) {
    if (tiles < 1 || tiles > m_maxPageSize)
        return;
    m_pageSize = tiles;
    UpdateLines();
}

void CTileGridModel::SetItemsPerLine(int32_t tiles) {
    m_tilesPerLine = std::max(tiles, 1);
    UpdateLines();
}

void CTileGridModel::UpdateLines() {
    m_linesPerPage = std::max(m_pageSize / m_tilesPerLine, 1);
    SetTopIndex(m_top);
}

int32_t CTileGridModel::GetTotalLines() const { return (m_count + m_tilesPerLine - 1) / m_tilesPerLine; }

int32_t CTileGridModel::MaxTop() const { return std::max(0, m_tilesPerLine * GetTotalLines() - m_pageSize); }

bool CTileGridModel::SetTopIndex(int32_t index) {
    const int32_t top = std::clamp(index, 0, MaxTop());
    if (top == m_top)
        return false;
    m_top = top;
    return true;
}

int32_t CTileGridModel::RowToIndex(int32_t position) const {
    const int32_t index = m_top + position;
    return Valid(index) ? index : -1;
}

int32_t CTileGridModel::InsertItem(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable) {
    if (m_count >= m_capacity || item.row < 0)
        return -1;
    const int32_t index = std::min(item.row, m_count);
    for (int32_t i = m_count; i > index; --i)
        m_tiles[i] = m_tiles[i - 1];
    m_tiles[index] = S_ITEM();
    ++m_count;
    SListItem placed = item;
    placed.row = index;
    Apply(placed, select, selectable, selectWhenSelectable);
    return index;
}

bool CTileGridModel::Apply(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable) {
    if (!Valid(item.row))
        return false;
    S_ITEM& tile = m_tiles[item.row];
    if ((item.mask & SListItem::kText) != 0)
        SetItemText(item.row, item.column, item.text);
    if ((item.mask & SListItem::kData) != 0) {
        tile.itemData = item.data;
        tile.selectable = selectable;
        if (select) {
            // Shown selected but not counted: it is the tile the screen started from.
            tile.state |= kListStateSelected;
            m_locked = true;
            m_lockedData = item.data;
        } else if (selectable && selectWhenSelectable) {
            tile.state |= kListStateSelected;
        }
    }
    if ((item.mask & SListItem::kImage) != 0)
        tile.image = item.image;
    return true;
}

bool CTileGridModel::DeleteItem(int32_t index) {
    if (!Valid(index))
        return false;
    if (IsSelected(index))
        SetItemState(index, 0, kListStateSelected);
    for (int32_t i = index; i + 1 < m_count; ++i)
        m_tiles[i] = m_tiles[i + 1];
    m_tiles[--m_count] = S_ITEM();
    SetTopIndex(m_top);
    return true;
}

bool CTileGridModel::DeleteAllItems() {
    for (int32_t i = 0; i < m_count; ++i)
        m_tiles[i] = S_ITEM();
    m_count = 0;
    // An empty grid has nothing selected and nothing to scroll.
    m_selectionCounter = 0;
    m_top = 0;
    return true;
}

bool CTileGridModel::DeleteColumn(int32_t column) {
    if (column < 0 || column >= m_columnCount)
        return false;
    --m_columnCount;
    return true;
}

bool CTileGridModel::SetItemText(int32_t index, int32_t column, const char* text) {
    if (!Valid(index) || column < 0 || column >= kMaxColumns)
        return false;
    CopyShiftJisText(m_tiles[index].texts[column], kTextBytes, text);
    return true;
}

const char* CTileGridModel::GetItemText(int32_t index, int32_t column) const {
    return (Valid(index) && column >= 0 && column < kMaxColumns) ? m_tiles[index].texts[column] : "";
}

bool CTileGridModel::SetItemState(int32_t index, int32_t state, int32_t mask) {
    if (!Valid(index))
        return false;
    S_ITEM& tile = m_tiles[index];
    const int32_t old = tile.state;
    tile.state = (old & ~mask) | (state & mask);
    const bool was = (old & kListStateSelected) != 0;
    const bool now = (tile.state & kListStateSelected) != 0;
    if (was == now)
        return true;
    if (now) {
        tile.selectOrder = ++m_selectionCounter;
        if (!m_multiple && m_selectionCounter > 1) {
            for (int32_t i = 0; i < m_count; ++i)
                if (i != index)
                    m_tiles[i].state &= ~kListStateSelected;
            m_selectionCounter = 1;
        }
    } else {
        // Tiles shown selected from the start were never counted; the counter does not go below zero.
        m_selectionCounter = std::max(m_selectionCounter - 1, 0);
        if (tile.selectOrder > 0)
            for (int32_t i = 0; i < m_count; ++i)
                if (m_tiles[i].selectOrder > tile.selectOrder)
                    --m_tiles[i].selectOrder;
        tile.selectOrder = 0;
    }
    return true;
}

int32_t CTileGridModel::GetItemState(int32_t index, int32_t mask) const {
    return Valid(index) ? m_tiles[index].state & mask : 0;
}

int32_t CTileGridModel::GetNextItem(int32_t start, int32_t mask) const {
    for (int32_t i = std::max(start + 1, 0); i < m_count; ++i)
        if ((m_tiles[i].state & mask) != 0)
            return i;
    return -1;
}

uint32_t CTileGridModel::GetItemData(int32_t index) const { return Valid(index) ? m_tiles[index].itemData : 0; }
int32_t CTileGridModel::GetItemImage(int32_t index) const { return Valid(index) ? m_tiles[index].image : 0; }
int32_t CTileGridModel::GetItemSelectOrder(int32_t index) const {
    return Valid(index) ? m_tiles[index].selectOrder : 0;
}
const CTileGridModel::S_ITEM* CTileGridModel::GetTile(int32_t index) const {
    return Valid(index) ? &m_tiles[index] : nullptr;
}

void CTileGridModel::SetSelectionMode(bool multiple, int32_t limit, bool numbered) {
    m_multiple = multiple;
    m_limit = limit;
    m_numbered = numbered;
}

bool CTileGridModel::IsFull() const {
    if (!m_multiple || m_limit <= 0)
        return false;
    int32_t selected = 0;
    for (int32_t i = 0; i < m_count; ++i)
        if ((m_tiles[i].state & kListStateSelected) != 0)
            ++selected;
    return selected >= m_limit;
}

bool CTileGridModel::CanPick(int32_t index) const {
    if (!Valid(index) || !m_tiles[index].selectable)
        return false;
    return !(m_locked && m_tiles[index].itemData == m_lockedData);
}

bool CTileGridModel::Toggle(int32_t index) {
    if (!Valid(index))
        return false;
    if (!m_multiple)
        return SetItemState(index, kListStateSelected, 0xFF);
    if (IsFull() && !IsSelected(index))
        return false;
    return SetItemState(index, m_tiles[index].state ^ kListStateSelected, kListStateSelected);
}

float CTileGridModel::ThumbScale() const {
    const int32_t lines = GetTotalLines();
    if (m_count <= m_pageSize || lines <= 0)
        return 1.0f;
    return static_cast<float>(m_linesPerPage) / static_cast<float>(lines);
}

float CTileGridModel::ThumbY(float barY, float barHeight) const {
    const int32_t lines = GetTotalLines();
    if (lines <= 0)
        return barY + barHeight * 0.5f;
    return barY + barHeight * 0.5f -
           barHeight * static_cast<float>(m_top / m_tilesPerLine) / static_cast<float>(lines);
}

bool CTileGridModel::SortItems(CompareFunc compare, intptr_t context) {
    if (compare == nullptr)
        return true;
    for (int32_t i = 0; i < m_count; ++i)
        for (int32_t j = 0; j < i; ++j)
            if (compare(m_tiles[i], m_tiles[j], context) < 0)
                std::swap(m_tiles[i], m_tiles[j]);
    return true;
}

}  // namespace orvik_plume
