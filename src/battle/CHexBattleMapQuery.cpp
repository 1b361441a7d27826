/*
 * Gives read-only answers about the current battle's map and units. Hex questions pass straight to
 * the map layers and the battle, while a unit's rank and its visibility in forest are worked out
 * here from the side table.
 */
#include "battle/CHexBattleMapQuery.h"

#include "battle/BattleSides.h"
#include "battle/CHexBattle.h"
#include "game/GameDataOps.h"
#include "battle/HexGeometry.h"

bool CHexBattleMapQuery::IsHexTerrain(uint8_t column, uint8_t row, uint8_t kind) const {
    return m_battle.map.IsTerrain(column, row, kind);
}

bool CHexBattleMapQuery::IsHexBurning(uint8_t column, uint8_t row) const { return m_battle.map.IsBurning(column, row); }

uint8_t CHexBattleMapQuery::GetHexUnitMarker(uint8_t column, uint8_t row) const {
    return m_battle.map.MarkerAt(column, row);
}

bool CHexBattleMapQuery::AreHexUnitsAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2,
                                           bool countAllies) const {
    return m_battle.AreHexUnitsAllied(column1, row1, column2, row2, countAllies);
}

bool CHexBattleMapQuery::GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) const {
    // The global qualifier reaches the free function; without it the method would call itself.
    return ::GetHexNeighbour(column, row, direction);
}

// Ranks a unit 0 for a ruler, 1 for the head of a side's list and 2 for anyone else, null
// included.
uint8_t CHexBattleMapQuery::GetUnitMarkerRank(const SGeneralData* unit) const {
    if (unit == nullptr)
        return 2;
    for (uint8_t side = 0; side < 4; ++side) {
        const SBattleSide& record = m_battle.Side(side);
        // Tested before the list head, since a ruler who also heads his list must rank 0 and not
        // 1.
        if (record.influence != nullptr && record.influence->ruler == unit)
            return 0;
        if (record.units == unit)
            return 1;
    }
    return 2;
}

// A unit is seen when any side now in its coalition is human, not just its own. If only side 1 has
// changed, the state is 1, and a human on side 2 sees side 1's units.
bool CHexBattleMapQuery::IsUnitSeenInForest(const SGeneralData* unit) const {
    const uint8_t side = GetUnitSide(m_battle, unit);
    if (side == NO_BATTLE_SIDE)
        return false;
    const uint8_t state = GetAllianceState(m_battle.Supplies().allianceFlags);
    const uint8_t coalition = GetSideCoalition(state, side);
    for (uint8_t other = 0; other < 4; ++other) {
        // A side without an influence is skipped.
        const SInfluenceData* influence = m_battle.Side(other).influence;
        if (influence != nullptr && GetSideCoalition(state, other) == coalition &&
            IsHumanInfluence(m_battle.game, influence))
            return true;
    }
    return false;
}
