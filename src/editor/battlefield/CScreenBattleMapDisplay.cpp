/*
 * Passes chips and zone markers straight on to the shared battle-map layer and keeps no copy of
 * them.
 */
#include "editor/battlefield/CScreenBattleMapDisplay.h"

#include "app/battlemap/CBattleMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "data/SBattleFieldData.h"

void CScreenBattleMapDisplay::ShowChip(int32_t column, int32_t row, uint8_t kind) {
    m_screens.SetBattleMapChip(column, row, kind, false);
}

void CScreenBattleMapDisplay::ShowMarker(int32_t column, int32_t row, uint8_t value) {
    m_screens.GetBattleMap().AddHexNumberMarker(column, row, value);
}

void CScreenBattleMapDisplay::RemoveMarker(int32_t column, int32_t row) {
    m_screens.GetBattleMap().RemoveHexNumberMarker(column, row);
}

void CScreenBattleMapDisplay::ClearMap() {
    // Markers and chips are separate on the layer, so both need clearing; every cell gets chip
    // kind 0.
    m_screens.GetBattleMap().ClearHexNumberMarkers();
    for (int32_t row = 0; row < BATTLE_MAP_ROWS; ++row)
        for (int32_t column = 0; column < BATTLE_MAP_COLUMNS; ++column)
            m_screens.SetBattleMapChip(column, row, 0, false);
}
