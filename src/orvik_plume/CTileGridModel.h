#pragma once
#include "orvik_plume/SListItem.h"

#include <cstdint>

namespace orvik_plume {

// The tiles of a tile-grid list and the rules on them: selection with a limit and order numbers, a locked
// tile, line scrolling and paging, and the exchange sort. Tiles live in one buffer of the game heap taken
// at binding; the dialog item draws from it and feeds it the pointer through CTileGridInput.
class CTileGridModel {
public:
    static constexpr int kMaxColumns = 16;
    static constexpr int kTextBytes = 64;
    static constexpr int kMaxPageSize = 20;

    struct S_ITEM {
        uint32_t itemData = 0;
        char texts[kMaxColumns][kTextBytes] = {};
        int32_t state = 0;
        int32_t image = 0;
        bool selectable = false;
        int32_t selectOrder = 0;
    };

    // Negative: first before second; positive: after.
    using CompareFunc = int (*)(const S_ITEM& first, const S_ITEM& second, intptr_t context);

    CTileGridModel() = default;
    ~CTileGridModel();
    CTileGridModel(const CTileGridModel&) = delete;
    CTileGridModel& operator=(const CTileGridModel&) = delete;

    // Storage for capacity tiles from the game heap; without it the grid holds no tiles.
    bool Allocate(int32_t capacity);
    void Free();
    int32_t GetCapacity() const { return m_capacity; }

    // The tile panes found at binding set the page size (the most tiles shown at once).
    void SetPageGeometry(int32_t pageSize, int32_t tilesPerLine);
    void SetPageSize(int32_t tiles);
    void SetItemsPerLine(int32_t tiles);
    int32_t GetPageSize() const { return m_pageSize; }
    int32_t GetItemsPerLine() const { return m_tilesPerLine; }
    int32_t GetLinesPerPage() const { return m_linesPerPage; }
    int32_t GetTotalLines() const;

    int32_t InsertItem(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable);
    bool SetItem(const SListItem& item) { return Apply(item, false, true, false); }
    bool DeleteItem(int32_t index);
    bool DeleteAllItems();
    int32_t InsertColumn() { return m_columnCount < kMaxColumns ? m_columnCount++ : -1; }
    bool DeleteColumn(int32_t column);
    int32_t GetColumnCount() const { return m_columnCount; }
    bool SetItemText(int32_t index, int32_t column, const char* text);
    const char* GetItemText(int32_t index, int32_t column) const;

    bool SetItemState(int32_t index, int32_t state, int32_t mask);
    int32_t GetItemState(int32_t index, int32_t mask) const;
    int32_t GetNextItem(int32_t start, int32_t mask) const;
    uint32_t GetItemData(int32_t index) const;
    int32_t GetItemImage(int32_t index) const;
    int32_t GetItemSelectOrder(int32_t index) const;
    const S_ITEM* GetTile(int32_t index) const;
    int32_t GetItemCount() const { return m_count; }
    int32_t GetSelectedCount() const { return m_selectionCounter; }
    bool IsSelected(int32_t index) const { return GetItemState(index, kListStateSelected) != 0; }

    void SetSelectionMode(bool multiple, int32_t limit, bool numbered);
    bool IsMultiple() const { return m_multiple; }
    bool IsNumbered() const { return m_numbered; }
    // Multiple selection with a limit that the selected tiles have reached.
    bool IsFull() const;
    // Selectable and not the locked tile.
    bool CanPick(int32_t index) const;
    // The pointer's toggle: multiple selection inverts (a full grid only deselects); single selects.
    bool Toggle(int32_t index);

    int32_t GetTopIndex() const { return m_top; }
    int32_t MaxTop() const;
    // Top := index kept inside 0 .. MaxTop; returns whether it moved.
    bool SetTopIndex(int32_t index);
    bool ScrollLines(int32_t lines) { return SetTopIndex(m_top + lines * m_tilesPerLine); }
    // Visible position -> tile index, or -1.
    int32_t RowToIndex(int32_t position) const;
    bool Scrolls() const { return m_count > m_pageSize; }

    // Thumb y scale and its y in layout coordinates (y grows upwards) over a bar at barY of barHeight.
    float ThumbScale() const;
    float ThumbY(float barY, float barHeight) const;

    bool SortItems(CompareFunc compare, intptr_t context);

private:
    bool Apply(const SListItem& item, bool select, bool selectable, bool selectWhenSelectable);
    bool Valid(int32_t index) const { return index >= 0 && index < m_count; }
    void UpdateLines();

    S_ITEM* m_tiles = nullptr;
    int32_t m_capacity = 0;
    int32_t m_count = 0;
    int32_t m_columnCount = 0;
    int32_t m_pageSize = 1;
    int32_t m_maxPageSize = 1;
    int32_t m_tilesPerLine = 1;
    int32_t m_linesPerPage = 1;
    int32_t m_top = 0;
    bool m_multiple = false;
    int32_t m_limit = -1;
    bool m_numbered = false;
    int32_t m_selectionCounter = 0;
    bool m_locked = false;
    uint32_t m_lockedData = 0;
};

}  // namespace orvik_plume
