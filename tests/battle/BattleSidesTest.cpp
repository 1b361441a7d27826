/*
 * Checks the rules about who fights for whom: alliances between the four sides, changes of
 * coalition, removal of units, prisoners, rice estimates and the saved form of a battle. Sides 0
 * and 2 are the defender and the attacker, 1 and 3 their allies. The alliance flags in the
 * supplies decide which coalition an ally fights for at the moment, and the markers on the map
 * have to agree with them. Placing a unit writes its marker, and removing the head of a main side
 * can set the winner.
 */
#include "BattleWorld.h"

#include "battle/BattleSides.h"
#include "data/CGameStateImage.h"
#include "game/GameImages.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kvtest::BattleWorld;

// Gives each test a new world with one unit of 1000 soldiers on each side. The units are in the
// side lists but not on the map until a test places them.
class BattleSidesTest : public ::testing::Test {
protected:
    BattleWorld w;
    SInfluenceData* allyA = nullptr;  // side 1's influence
    SInfluenceData* allyB = nullptr;  // side 3's influence
    SGeneralData* unit[5] = {};       // one unit per side 0-3, and one in no list

    void SetUp() override {
        allyA = kvtest::NewInfluence(w.game, 2, w.Soldier(100), nullptr);
        allyB = kvtest::NewInfluence(w.game, 3, w.Soldier(100), nullptr);
        // Ordered by side number, so the index is the side. The influences themselves are numbered
        // differently: defender 0, attacker 1, allyA 2 and allyB 3.
        SInfluenceData* owners[4] = {w.defender, allyA, w.attacker, allyB};
        for (uint8_t side = 0; side < 4; ++side) {
            w.game.battle.sides[side].influence = owners[side];
            unit[side] = w.Unit(side, owners[side], 1000);
        }
        unit[4] = w.Soldier(1000);
    }
};

TEST_F(BattleSidesTest, AlliancesFollowTheCoalitionTablesOfEachState) {
    // Rows a, columns b for sides 0-3 and 4 (in no list). Two units of the same odd side count as allies only
    // while the two allies are.
    struct Case {
        uint8_t flags;
        const char* rows[5];
    };
    // Bits 0x02 and 0x08 say that side 1 or side 3 has changed coalition. With both set the pairs
    // cross over: side 1 stands with 2, and side 3 with 0. A main side's unit is never listed as
    // allied with another of its own side.
    const Case cases[] = {
        {0x00, {"01000", "10000", "00010", "00100", "00000"}},
        {0x02, {"00000", "01110", "01010", "01110", "00000"}},  // side 1 changed: 1 and 3 allied, both hostile to 0
        {0x08, {"01010", "11010", "00000", "11010", "00000"}},
        {0x0A, {"00010", "00100", "01000", "10000", "00000"}},
    };
    for (const Case& c : cases) {
        w.game.battle.supplies.allianceFlags = c.flags;
        for (int a = 0; a < 5; ++a) {
            for (int b = 0; b < 5; ++b) {
                const bool expected = c.rows[a][b] == '1';
                EXPECT_EQ(AreSidesAllied(w.Battle(), unit[a], unit[b]), expected)
                    << "flags " << int(c.flags) << " sides " << a << "," << b;
            }
        }
    }
    // Only the two changed bits make up the state, so the other four together still give 0.
    EXPECT_EQ(GetAllianceState(0x01 | 0x04 | 0x10 | 0x20), 0);  // intents and ended alliances change nothing
}

TEST_F(BattleSidesTest, TurningOnAndBetrayal) {
    CHexBattle& b = w.Battle();
    EXPECT_FALSE(MayTurnOn(b, unit[1], unit[1]));
    EXPECT_TRUE(MayTurnOn(b, unit[1], unit[0]));   // an ally may turn on its partner
    EXPECT_TRUE(MayTurnOn(b, unit[1], unit[3]));   // state 0: the two allies are enemies
    // The right is one-sided: the ally may turn on the main side, but the main side may not turn
    // on its ally.
    EXPECT_FALSE(MayTurnOn(b, unit[0], unit[1]));
    EXPECT_TRUE(MayTurnOn(b, unit[0], unit[3]));
    EXPECT_TRUE(IsBetrayal(b, unit[1], unit[0]));
    EXPECT_FALSE(IsBetrayal(b, unit[0], unit[1]));
    // Sides 1 and 3 are already enemies in this state, so an attack between them breaks no
    // alliance.
    EXPECT_FALSE(IsBetrayal(b, unit[1], unit[3]));

    // Each influence keeps its own record of the alliance, so both are set here, and both must be
    // cleared by the change along with the joint front.
    allyA->SetAllied(0, true);
    w.defender->SetAllied(2, true);
    w.defender->jointFrontPartner = 2;
    b.PlaceUnit(unit[1], 3, 3);
    EXPECT_EQ(b.GetUnitMarker(unit[1]), HEX_MARKER_DEFENDER_ALLY);
    EXPECT_FALSE(IsAttackerCoalitionMarker(b.GetUnitMarker(unit[1])));
    ChangeCoalition(b, 1, 0, true);
    // The unit was placed before the change, so its marker on the map must have been rewritten.
    EXPECT_EQ(b.GetUnitMarker(unit[1]), HEX_MARKER_ATTACKER_ALLY);
    EXPECT_TRUE(IsAttackerCoalitionMarker(b.GetUnitMarker(unit[1])));
    EXPECT_FALSE(IsBetrayal(b, unit[1], unit[0]));  // a side that has changed cannot betray again
    EXPECT_FALSE(allyA->IsAllied(0));
    EXPECT_FALSE(w.defender->IsAllied(2));
    EXPECT_EQ(w.defender->jointFrontPartner, NO_INFLUENCE);
    EXPECT_TRUE(w.presenter.Has("se:23"));
    // Units placed later take the marker of the coalition they fight for now.
    SGeneralData* late = w.Unit(1, allyA, 500);
    b.PlaceUnit(late, 4, 4);
    EXPECT_EQ(b.GetUnitMarker(late), HEX_MARKER_ATTACKER_ALLY);
}

TEST_F(BattleSidesTest, LosingTheHeadOfAMainSideDecidesTheBattleOnce) {
    struct Case {
        uint8_t side;
        bool othersRemain;
        uint8_t winner, outcome;
    };
    // Losing the head gives the win to the other main side, 1 for the attacker and 0 for the
    // defender. The outcome also tells whether units were left: 1 or 2 for a beaten defender, 5 or
    // 6 for a beaten attacker.
    const Case cases[] = {
        {0, true, 1, 1},
        {0, false, 1, 2},
        {2, true, 0, 5},
        {2, false, 0, 6},
    };
    for (const Case& c : cases) {
        BattleWorld world;
        SGeneralData* head = world.Unit(c.side, world.game.battle.sides[c.side].influence, 1000);
        // Null when the head stands alone, which is then also the expected value of the unit list
        // and of nextUnit.
        SGeneralData* second = c.othersRemain ? world.Unit(c.side, world.game.battle.sides[c.side].influence, 1000) : nullptr;
        CHexBattle& b = world.Battle();
        b.PlaceUnit(head, 5, 5);
        // Puts the running walk on the unit about to be removed; if the removal did not move it
        // on, the walk would continue from a general who is no longer in the list.
        b.nextUnit = head;
        RemoveUnitFromSide(b, head, b.GetUnitMarker(head));
        EXPECT_EQ(world.game.battle.winner, c.winner) << int(c.side) << c.othersRemain;
        EXPECT_EQ(world.game.battle.outcome, c.outcome) << int(c.side) << c.othersRemain;
        EXPECT_EQ(world.game.battle.sides[c.side].units, second);
        EXPECT_EQ(b.nextUnit, second);  // the running walk goes on with his successor
        EXPECT_EQ(GetUnitSide(b, head), NO_BATTLE_SIDE);
    }
    // A winner already set is never replaced.
    CHexBattle& b = w.Battle();
    // Removing the defender's only unit would otherwise give winner 1 and outcome 2.
    SetBattleWinner(w.game, 0, 4);
    b.PlaceUnit(unit[0], 1, 1);
    RemoveUnitFromSide(b, unit[0], b.GetUnitMarker(unit[0]));
    EXPECT_EQ(w.game.battle.outcome, 4);
    EXPECT_EQ(w.game.battle.winner, 0);
}

TEST_F(BattleSidesTest, RulersHeadTheListsTheyJoinAndPrisonersAreHeldForMonths) {
    SBattleSide& side0 = w.game.battle.sides[0];
    SGeneralData* officer = w.Soldier(100);
    officer->influence = 0;
    AppendToSideList(w.game, side0, officer);
    // The ruler is added second but must come out first, with the officer moved behind him.
    AppendToSideList(w.game, side0, w.defender->ruler);
    EXPECT_EQ(side0.units, w.defender->ruler);
    EXPECT_EQ(LastGeneralInList(side0.units), officer);

    SGeneralData* weak = w.Soldier(100, 10);
    SGeneralData* strong = w.Soldier(100, 100);
    strong->busy = 0x30;  // discord months stay
    AddPrisoner(w.game, side0, weak);
    AddPrisoner(w.game, side0, strong);
    EXPECT_EQ(side0.prisoners, weak);
    // The lower half of busy holds the months of captivity and the upper half the discord months.
    // The weak general is held for 3 or 4 months and the strong one for at most 1, and adding a
    // prisoner must leave the upper half as it was.
    EXPECT_GE(weak->busy & 0x0F, 3);
    EXPECT_LE(weak->busy & 0x0F, 4);
    EXPECT_LE(strong->busy & 0x0F, 1);
    EXPECT_EQ(strong->busy & 0xF0, 0x30);
}

TEST_F(BattleSidesTest, DaysOfRiceCountOnlySoldiersOnTheMap) {
    CHexBattle& b = w.Battle();
    w.game.battle.supplies.rice[0] = 600;
    EXPECT_EQ(GetDaysOfRice(b, 0), 601u);  // nobody on the map: divided by 1
    b.PlaceUnit(unit[0], 2, 2);            // 1,000 soldiers: 33 a day
    // 1000 / 30 = 33 a day, and 600 / 33 + 1 = 19 days.
    EXPECT_EQ(GetDaysOfRice(b, 0), 600u / 33 + 1);
    w.game.battle.supplies.rice[0] = 1000000;
    // 1000000 / 33 + 1 is 30304 days, which the byte form caps at 255.
    EXPECT_EQ(GetDaysOfRiceByte(b, 0), 255);
    // The last argument is left out of the count, so only side 1's unit remains. It is not on the
    // map: unlike the days of rice, these counts take in unplaced units, and the 2000 soldiers
    // below are sides 2 and 3 together.
    EXPECT_EQ(CountCoalitionUnits(b, 0, unit[0]), 1);
    EXPECT_EQ(CountCoalitionSoldiers(b, 2, nullptr), 2000u);
}

TEST_F(BattleSidesTest, CarriedBattleSurvivesItsRecordAndASavedGame) {
    CHexBattle& b = w.Battle();
    b.PlaceUnit(unit[0], 6, 5);
    b.PlaceUnit(unit[2], 0, 2);
    b.map.Occupancy(3, 3) = HEX_BURNING;
    SBattleSupplies& supplies = w.game.battle.supplies;
    supplies.gold[1] = 777;
    supplies.rice[0] = 123456;
    supplies.weather = 3;
    supplies.wind = 4;
    supplies.allyArrivalDay[1] = 4;
    supplies.allianceFlags = ALLIANCE_SIDE3_CHANGED;
    supplies.waitingGeneral = unit[4];
    // The setup and the occupancy are copied before saving, so the later comparison does not
    // depend on what the saving leaves behind.
    const SBattleSetup before = w.game.battle;
    uint8_t occupancy[BATTLE_MAP_CELLS];
    std::memcpy(occupancy, b.map.occupancy, sizeof(occupancy));
    SaveCarriedOverBattle(b, BattleWorld::HOME, true);

    auto image = std::make_unique<CGameStateImage>();
    // The record has to be written into the game before it is packed, since the loaded game gets
    // the battle only through the image.
    PackGameState(w.game, *image);
    CRunningGame loaded;
    ASSERT_EQ(UnpackGameState(*image, loaded), EImageFault::None);
    CBattleStage stage;
    CHexBattle& resumed = stage.Battle(loaded);
    // The battle's country is set before the record is read back into the new stage.
    loaded.battle.country = loaded.Country(BattleWorld::HOME);
    LoadCarriedOverBattle(resumed, BattleWorld::HOME, true);
    for (int side = 0; side < 4; ++side) {
        // The two games hold separate objects, so their pointers can't be compared; the index
        // within each game can.
        EXPECT_EQ(loaded.IndexOf(loaded.battle.sides[side].influence), w.game.IndexOf(before.sides[side].influence));
        EXPECT_EQ(loaded.IndexOf(loaded.battle.sides[side].units), w.game.IndexOf(before.sides[side].units));
        EXPECT_EQ(loaded.IndexOf(loaded.battle.sides[side].country), w.game.IndexOf(before.sides[side].country));
    }
    const SBattleSupplies& got = loaded.battle.supplies;
    EXPECT_EQ(got.gold[1], 777);
    EXPECT_EQ(got.rice[0], 123456);
    EXPECT_EQ(got.weather, 3);
    EXPECT_EQ(got.wind, 4);
    EXPECT_EQ(got.allyArrivalDay[1], 4);
    EXPECT_EQ(got.allianceFlags, ALLIANCE_SIDE3_CHANGED);
    EXPECT_EQ(loaded.IndexOf(got.waitingGeneral), w.game.IndexOf(unit[4]));
    EXPECT_EQ(std::memcmp(resumed.map.occupancy, occupancy, sizeof(occupancy)), 0);
    EXPECT_EQ(resumed.map.MarkerAt(6, 5), HEX_MARKER_DEFENDER);
    // Without the occupancy the map stays as it is.
    resumed.map.Occupancy(6, 5) = 0;
    LoadCarriedOverBattle(resumed, BattleWorld::HOME, false);
    EXPECT_EQ(resumed.map.MarkerAt(6, 5), 0);
}

}  // namespace
