/*
 * Takes a snapshot of who stands where and answers neighbour questions from it. Build fills the
 * unit and side tables from the four lists, then the alliance table; the lookups read only these.
 * The snapshot goes stale once a unit moves or leaves, so Build must run again after that.
 */
#include "battle/SHexUnitIndex.h"

#include "battle/BattleSides.h"
#include "battle/CHexBattle.h"
#include "data/GameTables.h"

void SHexUnitIndex::Build(CHexBattle& battle) {
    for (int i = 0; i < BATTLE_MAP_CELLS; ++i)
        units[i] = nullptr;
    SGeneralData* heads[4] = {};
    for (uint8_t side = 0; side < 4; ++side) {
        heads[side] = battle.Side(side).units;
        int steps = 0;
        for (SGeneralData* g = heads[side]; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            const uint8_t c = HexColumn(g->hexPosition);
            const uint8_t r = HexRow(g->hexPosition);
            if (g->hexPosition == HEX_OFF_MAP || !IsOnHexMap(c, r) || units[HexIndex(c, r)] != nullptr)
                continue;  // the first list holding a unit on the hex wins, as the list walk finds it
            units[HexIndex(c, r)] = g;
            sides[HexIndex(c, r)] = side;
        }
    }
    for (uint8_t a = 0; a < 4; ++a) {
        // Alliance is asked through each side's first unit, so an empty side is allied only with
        // itself.
        for (uint8_t b = 0; b < 4; ++b)
            allied[a][b] = a == b || (heads[a] != nullptr && heads[b] != nullptr && AreSidesAllied(battle, heads[a], heads[b]));
    }
}

bool SHexUnitIndex::AreAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2) const {
    // Build does not reset sides, so an entry means something only where units holds a unit.
    if (At(column1, row1) == nullptr || At(column2, row2) == nullptr)
        return false;
    return allied[sides[HexIndex(column1, row1)]][sides[HexIndex(column2, row2)]];
}

bool SHexUnitIndex::HasHostileNeighbour(const uint8_t occupancy[BATTLE_MAP_CELLS], uint8_t fromColumn, uint8_t fromRow,
                                        uint8_t column, uint8_t row, bool skipConcealed) const {
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (!GetHexNeighbour(c, r, d) || At(c, r) == nullptr)
            continue;
        if (skipConcealed && (occupancy[HexIndex(c, r)] & HEX_CONCEALED) != 0)
            continue;
        // A unit's own hex never counts against it, as it is on its own side.
        if (!AreAllied(fromColumn, fromRow, c, r))
            return true;
    }
    return false;
}
