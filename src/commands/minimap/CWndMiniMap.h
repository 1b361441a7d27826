#pragma once
#include "commands/minimap/IMiniMapScreen.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace commands {

// A 13 x 12 hex battlefield shown in a dialog (the information map, the fortress site) on which the player
// may point at and pick one hex. The cells are the battle map's terrain buffer, row by row, which the dialog
// fills before DrawMiniMap; the widget only reads them.
class CWndMiniMap {
public:
    static constexpr int32_t kColumns = 13;
    static constexpr int32_t kRows = 12;
    static constexpr int32_t kCells = kColumns * kRows;
    using Cells = std::array<uint8_t, kCells>;
    // Chip drawn on the picked hex; cells below this value may be chosen.
    static constexpr int32_t kPickedChip = 5;
    static constexpr uint8_t kFirstUnpickableCell = 3;
    static constexpr int32_t kTickSe = 2;

    CWndMiniMap(IMiniMapScreen& screen, const Cells& cells) : m_screen(screen), m_cells(cells) {}

    // The hex under a point of the map (48-pixel columns from x 22; odd columns start 24 pixels lower).
    // The arithmetic is unsigned, so a point left of or above the grid wraps to a far hex and misses.
    static bool HitTest(int32_t x, int32_t y, int32_t* column = nullptr, int32_t* row = nullptr);

    void StartPicking() { m_picking = 1; }
    bool IsPicking() const { return m_picking != 0; }
    // In picking mode: picks the hex under the point (marking it with the picked chip and the cursor) and
    // ends picking. Points off the grid are ignored.
    void OnClick(int32_t x, int32_t y);
    // In picking mode: follows the mouse with the hex cursor, ticking once per hex entered.
    void OnFrame();
    // Draws the picked hex again with its own terrain.
    void RestorePickedHex();
    void ShowCursorAt(int32_t column, int32_t row);
    void HideBattleMapMarker();
    // Every hex with its terrain chip, row by row.
    void DrawMiniMap();

    bool PickedHexAllowed() const { return m_pickable != 0; }
    int32_t PickedColumn() const { return m_pickedColumn; }
    int32_t PickedRow() const { return m_pickedRow; }

private:
    uint8_t Cell(int32_t column, int32_t row) const {
        return m_cells[static_cast<size_t>(row * kColumns + column)];
    }

    IMiniMapScreen& m_screen;
    const Cells& m_cells;
    int32_t m_picking = 0;
    int32_t m_cursorColumn = -1;
    int32_t m_cursorRow = -1;
    uint8_t m_pickable = 0;
    int32_t m_pickedColumn = -1;
    int32_t m_pickedRow = -1;
};

}  // namespace commands
