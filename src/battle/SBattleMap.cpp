/*
 * Answers questions about the layers of the battle map and edits the occupancy byte, whose low
 * four bits hold a unit's marker and whose high bits hold fire and concealment. Load zeroes that
 * byte for every hex, so markers have to be placed after it. Moving or clearing a marker also
 * decides which high bits survive.
 */
#include "battle/SBattleMap.h"

#include <cstring>

bool SBattleMap::IsEntryBlocked(uint8_t country, uint8_t column, uint8_t row) const {
    if (!IsEntryHexOf(country, column, row))
        return true;
    const uint8_t cell = occupancy[HexIndex(column, row)];
    // A hex that is only catching fire is still free to enter.
    return (cell & (HEX_BURNING | HEX_MARKER_MASK)) != 0;
}

int SBattleMap::CollectFreeEntries(uint8_t country, uint8_t list[BATTLE_MAP_CELLS]) const {
    std::memset(list, 0xFF, BATTLE_MAP_CELLS);
    int count = 0;
    for (uint8_t row = 0; row < BATTLE_MAP_ROWS; ++row) {
        for (uint8_t column = 0; column < BATTLE_MAP_COLUMNS; ++column) {
            if (!IsEntryBlocked(country, column, row))
                list[count++] = HexPosition(column, row);
        }
    }
    return count;
}

void SBattleMap::MoveMarker(uint8_t fromColumn, uint8_t fromRow, uint8_t toColumn, uint8_t toRow) {
    if (!IsOnHexMap(fromColumn, fromRow) || !IsOnHexMap(toColumn, toRow))
        return;
    uint8_t& from = Occupancy(fromColumn, fromRow);
    uint8_t& to = Occupancy(toColumn, toRow);
    // Copied before the origin is cleared. A concealed attacker's 0x84 moving onto a burning 0x20
    // gives 0x24 there, or 0xA4 if that hex is forest, and leaves 0x00 behind.
    to = static_cast<uint8_t>((to & ~HEX_MARKER_MASK) | (from & HEX_MARKER_MASK));
    from &= HEX_BURNING;
    ConcealInForest(toColumn, toRow);
}

void SBattleMap::ConcealInForest(uint8_t column, uint8_t row) {
    // IsTerrain also checks the bounds, so it must come before the Occupancy access.
    if (IsTerrain(column, row, HEX_FOREST) && (Occupancy(column, row) & HEX_MARKER_MASK) != 0)
        Occupancy(column, row) |= HEX_CONCEALED;
}

void SBattleMap::ClearMarker(uint8_t column, uint8_t row) {
    if (IsOnHexMap(column, row))
        Occupancy(column, row) &= HEX_BURNING;
}

uint8_t SBattleMap::FindCastleHex() const {
    uint8_t found = HEX_OFF_MAP;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        if (terrain[i] == HEX_CASTLE)
            found = HexPosition(static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS), static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS));
    }
    return found;
}

uint8_t SBattleMap::FindLastEntryHex(uint8_t country) const {
    uint8_t found = HEX_OFF_MAP;
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i) {
        // Compared as int, so country 255 looks for 256 and matches no cell.
        if (placement[i] == country + 1)
            found = HexPosition(static_cast<uint8_t>(i % BATTLE_MAP_COLUMNS), static_cast<uint8_t>(i / BATTLE_MAP_COLUMNS));
    }
    return found;
}

void SBattleMap::PutOutAllFires() {
    for (uint8_t& cell : occupancy)
        cell &= static_cast<uint8_t>(~HEX_BURNING);
}

void SBattleMap::Load(const SBattleFieldData* field) {
    if (field != nullptr) {
        std::memcpy(terrain, field->terrain, sizeof(terrain));
        std::memcpy(placement, field->placement, sizeof(placement));
    }
    std::memset(occupancy, 0, sizeof(occupancy));
}
