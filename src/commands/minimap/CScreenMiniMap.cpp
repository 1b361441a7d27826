/*
 * Forwards the mini-map's drawing, cursor and mouse requests to the screen manager or its battle
 * map layer, and its sounds to the player function given at construction.
 */
#include "commands/minimap/CScreenMiniMap.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"

namespace commands {

void CScreenMiniMap::SetChip(int32_t column, int32_t row, int32_t chip) {
    m_screens.SetBattleMapChip(column, row, chip, false);
}

void CScreenMiniMap::MoveCursor(int32_t column, int32_t row) { m_screens.GetBattleMap().MoveHexCursor(column, row); }

void CScreenMiniMap::ShowCursor(bool show) { m_screens.GetBattleMap().ShowHexCursor(show); }

void CScreenMiniMap::Redraw() { m_screens.Redraw(); }

void CScreenMiniMap::GetMouse(int32_t* x, int32_t* y) {
    const SMouseSnapshot mouse = m_screens.GetMouseState();
    *x = mouse.x;
    *y = mouse.y;
}

bool CScreenMiniMap::HexFromScreenPoint(int32_t x, int32_t y, int32_t* column, int32_t* row) {
    return m_screens.HexFromScreenPoint(x, y, column, row);
}

void CScreenMiniMap::PlaySe(int32_t id) {
    // Calling an empty std::function throws, so a mini-map built without a player stays silent
    // instead.
    if (m_playSe)
        m_playSe(id);
}

}  // namespace commands
