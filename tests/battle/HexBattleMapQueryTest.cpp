/*
 * Checks that the query object the map's presentation reads from answers out of the battle it was
 * given. Units are entered in the side lists and then placed on a loaded map, after which terrain,
 * fire, markers and allegiance are asked for by hex.
 */
#include "BattleWorld.h"

#include "battle/CHexBattleMapQuery.h"

#include <gtest/gtest.h>

namespace {

using kvtest::BattleWorld;

// What the battle map's presentation reads comes from the battle's own layers and side lists.
TEST(HexBattleMapQueryTest, AnswersFromTheBattlesLayersAndSides) {
    BattleWorld w;
    CHexBattle battle(w.game);
    SGeneralData* head = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 1000);
    SGeneralData* second = w.Unit(BATTLE_SIDE_DEFENDER, w.defender, 1000);
    SGeneralData* enemy = w.Unit(BATTLE_SIDE_ATTACKER, w.attacker, 1000);
    // Must come before the units are placed, because loading clears the occupancy.
    battle.map.Load(w.game.BattleField(BattleWorld::HOME));
    battle.PlaceUnit(head, 3, 3);
    battle.PlaceUnit(second, 3, 4);
    battle.PlaceUnit(enemy, 4, 3);
    battle.map.Occupancy(8, 8) |= HEX_BURNING;
    const CHexBattleMapQuery query(battle);

    EXPECT_TRUE(query.IsHexTerrain(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW, HEX_CASTLE));
    EXPECT_FALSE(query.IsHexTerrain(BattleWorld::CASTLE_COLUMN, BattleWorld::CASTLE_ROW, HEX_PLAIN));
    EXPECT_TRUE(query.IsHexBurning(8, 8));
    EXPECT_FALSE(query.IsHexBurning(3, 3));
    EXPECT_NE(query.GetHexUnitMarker(3, 3), 0);
    EXPECT_EQ(query.GetHexUnitMarker(5, 5), 0);
    EXPECT_TRUE(query.AreHexUnitsAllied(3, 3, 3, 4, true));
    EXPECT_FALSE(query.AreHexUnitsAllied(3, 3, 4, 3, true));

    uint8_t column = 0;
    uint8_t row = 0;
    EXPECT_FALSE(query.GetHexNeighbour(column, row, 4));  // up from the top row leaves the map
    // The refused step left the position at (0, 0), so this step down ends at (0, 1).
    EXPECT_TRUE(query.GetHexNeighbour(column, row, 1));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);

    // The ruler ranks 0 without being in the side's list; the list's head ranks 1, and others,
    // like null, rank 2.
    EXPECT_EQ(query.GetUnitMarkerRank(w.defender->ruler), 0);
    EXPECT_EQ(query.GetUnitMarkerRank(head), 1);
    EXPECT_EQ(query.GetUnitMarkerRank(second), 2);
    EXPECT_EQ(query.GetUnitMarkerRank(nullptr), 2);
}

}  // namespace
