/*
 * Turns points into hexes of a map with staggered columns and lets the player pick one hex.
 * StartPicking must come first, since clicks and frames are ignored outside picking mode. In that
 * mode each frame moves the cursor to the hex under the mouse, and a click on the grid records the
 * hex, marks it and ends the mode.
 */
#include "commands/minimap/CWndMiniMap.h"

namespace commands {

namespace {

constexpr uint32_t kMiniMapLeft = 22;
constexpr uint32_t kMiniMapHex = 48;
constexpr uint32_t kEvenColumnTop = 22;
constexpr uint32_t kOddColumnTop = 46;

}  // namespace

bool CWndMiniMap::HitTest(int32_t x, int32_t y, int32_t* column, int32_t* row) {
    const uint32_t c = (static_cast<uint32_t>(x) - kMiniMapLeft) / kMiniMapHex;
    // The column has to be known before the row. Point (75, 50) gives column 53 / 48 = 1, which is
    // odd, so the row is (50 - 46) / 48 = 0.
    const uint32_t top = (c & 1u) != 0 ? kOddColumnTop : kEvenColumnTop;
    const uint32_t r = (static_cast<uint32_t>(y) - top) / kMiniMapHex;
    if (c >= static_cast<uint32_t>(kColumns) || r >= static_cast<uint32_t>(kRows))
        return false;
    if (column != nullptr)
        *column = static_cast<int32_t>(c);
    if (row != nullptr)
        *row = static_cast<int32_t>(r);
    return true;
}

void CWndMiniMap::OnClick(int32_t x, int32_t y) {
    if (m_picking == 0)
        return;
    int32_t column = 0;
    int32_t row = 0;
    if (!HitTest(x, y, &column, &row))
        return;
    // Cells 0 to 2 are allowed. A forbidden hex is still recorded and ends picking, so callers
    // must ask PickedHexAllowed.
    m_pickable = Cell(column, row) < kFirstUnpickableCell ? 1 : 0;
    m_pickedColumn = column;
    m_pickedRow = row;
    m_screen.SetChip(column, row, kPickedChip);
    ShowCursorAt(column, row);
    m_picking = 0;
}

void CWndMiniMap::OnFrame() {
    if (m_picking == 0)
        return;
    int32_t x = 0;
    int32_t y = 0;
    m_screen.GetMouse(&x, &y);
    int32_t column = -1;
    int32_t row = -1;
    if (!m_screen.HexFromScreenPoint(x, y, &column, &row))
        return;
    if (column == m_cursorColumn && row == m_cursorRow)
        return;
    ShowCursorAt(column, row);
    m_cursorColumn = column;
    m_cursorRow = row;
    m_screen.PlaySe(kTickSe);
}

void CWndMiniMap::RestorePickedHex() {
    // Before the first pick both coordinates are -1, and nothing is drawn.
    if (m_pickedColumn < 0 || m_pickedColumn >= kColumns || m_pickedRow < 0 || m_pickedRow >= kRows)
        return;
    m_screen.SetChip(m_pickedColumn, m_pickedRow, Cell(m_pickedColumn, m_pickedRow));
}

void CWndMiniMap::ShowCursorAt(int32_t column, int32_t row) {
    m_screen.MoveCursor(column, row);
    m_screen.ShowCursor(true);
}

void CWndMiniMap::HideBattleMapMarker() {
    m_screen.ShowCursor(false);
    m_screen.Redraw();
}

void CWndMiniMap::DrawMiniMap() {
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
            m_screen.SetChip(column, row, Cell(column, row));
}

}  // namespace commands
