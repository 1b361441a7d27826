/*
 * Ties the units in the four side lists to the hex map and answers the questions about
 * neighbouring hexes. A unit's place is held twice, as hexPosition in its record and as a marker
 * in the occupancy layer, and placing and removing units update both. Entry tests read the
 * markers, while the allied and hostile tests look the units up in the lists and compare their
 * sides.
 */
#include "battle/CHexBattle.h"

#include "battle/BattleSides.h"
#include "data/GameTables.h"

SGeneralData* CHexBattle::FindUnitAtHex(uint8_t column, uint8_t row) {
    if (!IsOnHexMap(column, row))
        return nullptr;
    const uint8_t position = HexPosition(column, row);
    for (SBattleSide& side : game.battle.sides) {
        // The step limit ends the walk even if the links form a loop.
        int steps = 0;
        for (SGeneralData* g = side.units; g != nullptr && steps < GENERAL_COUNT; g = g->next, ++steps) {
            if (g->hexPosition == position)
                return g;
        }
    }
    return nullptr;
}

uint8_t CHexBattle::GetUnitMarker(const SGeneralData* unit) const {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return 0;
    return map.MarkerAt(HexColumn(unit->hexPosition), HexRow(unit->hexPosition));
}

void CHexBattle::PlaceMarker(uint8_t column, uint8_t row, uint8_t side) {
    if (!IsOnHexMap(column, row) || side > 3)
        return;
    const uint8_t flags = game.battle.supplies.allianceFlags;
    // Sides 0 to 3 give bits 1, 2, 4 and 8; an ally that has changed coalition gets the other
    // coalition's ally marker instead.
    uint8_t bit = static_cast<uint8_t>(1u << side);
    if (side == BATTLE_SIDE_DEFENDER_ALLY && (flags & ALLIANCE_SIDE1_CHANGED) != 0)
        bit = HEX_MARKER_ATTACKER_ALLY;
    else if (side == BATTLE_SIDE_ATTACKER_ALLY && (flags & ALLIANCE_SIDE3_CHANGED) != 0)
        bit = HEX_MARKER_DEFENDER_ALLY;
    uint8_t& cell = map.Occupancy(column, row);
    // Only the marker bits are replaced, so a fire on the hex stays.
    cell = static_cast<uint8_t>((cell & ~HEX_MARKER_MASK) | bit);
    map.ConcealInForest(column, row);
}

void CHexBattle::PlaceUnit(SGeneralData* unit, uint8_t column, uint8_t row) {
    if (unit == nullptr || !IsOnHexMap(column, row))
        return;
    // A unit in no side list is not placed, as its marker depends on its side. The hex it stood on
    // before is not cleared here, so a move has to clear that marker separately.
    const uint8_t side = GetUnitSide(*this, unit);
    if (side == NO_BATTLE_SIDE)
        return;
    unit->hexPosition = HexPosition(column, row);
    PlaceMarker(column, row, side);
}

void CHexBattle::RemoveUnitFromMap(SGeneralData* unit) {
    if (unit == nullptr || unit->hexPosition == HEX_OFF_MAP)
        return;
    // The marker goes first, because hexPosition is the only record here of which hex to clear.
    map.ClearMarker(HexColumn(unit->hexPosition), HexRow(unit->hexPosition));
    unit->hexPosition = HEX_OFF_MAP;
}

// Note the sense of the result: true means refused, and a hex off the map is refused too.
bool CHexBattle::CanEnterHex(uint8_t column, uint8_t row, uint8_t movePoints) const {
    if (!IsOnHexMap(column, row))
        return true;
    const int i = HexIndex(column, row);
    // An unknown terrain value counts as high mountain, which keeps the table index in range.
    const uint8_t kind = map.terrain[i] < HEX_TERRAIN_COUNT ? map.terrain[i] : static_cast<uint8_t>(HEX_HIGH_MOUNTAIN);
    // Points equal to the threshold are enough: with a threshold of 3, 2 points are refused and 3
    // pass, unless the hex burns or bears a marker.
    return movePoints < kHexTerrainRules[kind].entryThreshold || (map.occupancy[i] & (HEX_BURNING | HEX_MARKER_MASK)) != 0;
}

bool CHexBattle::IsHemmedIn(const SGeneralData* unit, uint8_t column, uint8_t row) const {
    const uint8_t points = unit != nullptr ? unit->movePoints : 0;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        // GetHexNeighbour overwrites its arguments, so each direction starts from a fresh copy of
        // the centre hex.
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d) && !CanEnterHex(c, r, points))
            return false;
    }
    return true;
}

bool CHexBattle::HasNeighbourOfTerrain(uint8_t column, uint8_t row, uint8_t kind) const {
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d) && map.IsTerrain(c, r, kind))
            return true;
    }
    return false;
}

bool CHexBattle::CanIgniteHex(uint8_t column, uint8_t row) {
    return !map.IsTerrain(column, row, HEX_RIVER) && game.battle.supplies.weather != 3;
}

// An empty hex also gives false, so false alone does not mean hostile; the hostile tests below
// check for a unit first.
bool CHexBattle::AreHexUnitsAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2, bool countAllies) {
    SGeneralData* a = FindUnitAtHex(column1, row1);
    SGeneralData* b = FindUnitAtHex(column2, row2);
    if (a == nullptr || b == nullptr)
        return false;
    if (GetUnitSide(*this, a) == GetUnitSide(*this, b))
        return true;
    return countAllies && AreSidesAllied(*this, a, b);
}

// The unit on the centre hex is the one compared, so if that hex is empty any neighbouring unit
// counts as hostile, save concealed ones when skipConcealed is set.
bool CHexBattle::HasHostileNeighbour(uint8_t column, uint8_t row, bool skipConcealed, bool countAllies) {
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (!GetHexNeighbour(c, r, d) || FindUnitAtHex(c, r) == nullptr)
            continue;
        if (skipConcealed && (map.Occupancy(c, r) & HEX_CONCEALED) != 0)
            continue;
        if (!AreHexUnitsAllied(column, row, c, r, countAllies))
            return true;
    }
    return false;
}

// The viewer's hex and the centre are separate, so a hex can be judged before the unit moves
// there. If the viewer stands next to the centre, it is compared with itself and not counted.
int CHexBattle::CountHostileNeighbours(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row) {
    int count = 0;
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d) && FindUnitAtHex(c, r) != nullptr && !AreHexUnitsAllied(fromColumn, fromRow, c, r, true))
            ++count;
    }
    return count;
}

// The terrain alone makes the unit hidden here; the concealed bit is not read.
bool CHexBattle::IsHostileUnitOnKind1Hex(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row) {
    return map.IsTerrain(column, row, HEX_FOREST) && FindUnitAtHex(column, row) != nullptr &&
           !AreHexUnitsAllied(fromColumn, fromRow, column, row, true);
}

bool CHexBattle::HasHiddenEnemyNeighbour(uint8_t fromColumn, uint8_t fromRow, uint8_t column, uint8_t row) {
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d) && IsHostileUnitOnKind1Hex(fromColumn, fromRow, c, r))
            return true;
    }
    return false;
}

bool CHexBattle::HasAlliedNeighbour(uint8_t column, uint8_t row) {
    for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
        uint8_t c = column;
        uint8_t r = row;
        if (GetHexNeighbour(c, r, d) && AreHexUnitsAllied(column, row, c, r, true))
            return true;
    }
    return false;
}
