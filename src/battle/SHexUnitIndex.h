#pragma once
#include "battle/HexGeometry.h"

#include <cstdint>

class CHexBattle;
struct SGeneralData;

// Which unit stands on each hex, with its side and the side pairs that count as allies: built once from the
// four side lists, so that a search over the whole map looks units up without walking the lists.
struct SHexUnitIndex {
    SGeneralData* units[BATTLE_MAP_CELLS] = {};
    uint8_t sides[BATTLE_MAP_CELLS] = {};
    bool allied[4][4] = {};  // same side, or sides fighting in one coalition

    void Build(CHexBattle& battle);
    SGeneralData* At(uint8_t column, uint8_t row) const {
        return IsOnHexMap(column, row) ? units[HexIndex(column, row)] : nullptr;
    }
    // Both hexes hold units and they are on allied sides.
    bool AreAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2) const;
    // A neighbour of the hex holds a unit hostile to the unit on (fromColumn, fromRow).
    bool HasHostileNeighbour(const uint8_t occupancy[BATTLE_MAP_CELLS], uint8_t fromColumn, uint8_t fromRow,
                             uint8_t column, uint8_t row, bool skipConcealed) const;
};
