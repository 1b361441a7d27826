// Looking at a general's card during a battle: an allied unit is free, an enemy costs the viewer's
// coalition 10 gold the first time only, too little gold shows nothing, and an enemy hidden in a forest is
// never shown. The card's age stops at 99.
#include "battle/HexField.h"

#include "commands/battle/BattleGeneralCards.h"
#include "game/FocusLists.h"

#include <gtest/gtest.h>

namespace {

TEST(UnitDetails, AnEnemysCardCostsTenGoldOnlyTheFirstTime) {
    kvtest::HexField field;
    SGeneralData* viewer = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* friendUnit = field.Put(BATTLE_SIDE_DEFENDER, 3, 5);
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, 8, 8);
    uint16_t& gold = field.b.Supplies().gold[0];
    gold = 25;
    EXPECT_TRUE(commands::PayForUnitDetails(field.b, viewer, friendUnit));
    EXPECT_EQ(gold, 25);
    EXPECT_TRUE(commands::PayForUnitDetails(field.b, viewer, enemy));
    EXPECT_EQ(gold, 15);
    EXPECT_TRUE(commands::PayForUnitDetails(field.b, viewer, enemy));
    EXPECT_EQ(gold, 15);
    EXPECT_EQ(field.b.Supplies().gold[1], 1000);
}

TEST(UnitDetails, TooLittleGoldOrAForestShowsNothing) {
    kvtest::HexField field;
    SGeneralData* viewer = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
    SGeneralData* enemy = field.Put(BATTLE_SIDE_ATTACKER, 8, 8);
    field.b.Supplies().gold[0] = 9;
    EXPECT_FALSE(commands::PayForUnitDetails(field.b, viewer, enemy));
    EXPECT_EQ(field.b.Supplies().gold[0], 9);
    EXPECT_FALSE(IsGeneralKnown(field.w.game, enemy));

    field.b.Supplies().gold[0] = 500;
    field.Terrain(4, 3, HEX_FOREST);
    SGeneralData* hidden = field.Put(BATTLE_SIDE_ATTACKER, 4, 3);
    EXPECT_FALSE(commands::PayForUnitDetails(field.b, viewer, hidden));
    EXPECT_EQ(field.b.Supplies().gold[0], 500);
}

TEST(UnitDetails, TheCardsAgeStopsAt99) {
    EXPECT_EQ(commands::CardAge(250, 220), 31);
    EXPECT_EQ(commands::CardAge(250, 152), 99);
    EXPECT_EQ(commands::CardAge(250, 100), 99);
    EXPECT_EQ(commands::CardAge(250, 251), 0);
}

}  // namespace
