/*
 * Ties the map query interface to one CHexBattle, so code that knows only IHexBattleMapQuery can
 * ask about terrain, fire and units.
 */
#pragma once
#include "battle/IHexBattleMapQuery.h"

class CHexBattle;

// The map queries answered from the current battle.
class CHexBattleMapQuery final : public IHexBattleMapQuery {
public:
    explicit CHexBattleMapQuery(CHexBattle& battle) : m_battle(battle) {}

    bool IsHexTerrain(uint8_t column, uint8_t row, uint8_t kind) const override;
    bool IsHexBurning(uint8_t column, uint8_t row) const override;
    uint8_t GetHexUnitMarker(uint8_t column, uint8_t row) const override;
    bool AreHexUnitsAllied(uint8_t column1, uint8_t row1, uint8_t column2, uint8_t row2,
                           bool countAllies) const override;
    bool GetHexNeighbour(uint8_t& column, uint8_t& row, uint8_t direction) const override;
    uint8_t GetUnitMarkerRank(const SGeneralData* unit) const override;
    bool IsUnitSeenInForest(const SGeneralData* unit) const override;

private:
    // Held by reference and not owned, so the battle must outlive this object, which cannot be
    // pointed at another battle later.
    CHexBattle& m_battle;
};
