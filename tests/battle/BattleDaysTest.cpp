/*
 * Runs the steps of a battle day one at a time on a HexField: weather, fire, wind, rice and
 * defection. Each step reads and changes the shared battle state, which is the supplies, the map's
 * occupancy bits and the side lists, so most tests set that state directly and call a single step.
 * Steps that roll are repeated over many seeds: what must never happen is checked for each seed,
 * and what may happen is counted over all of them.
 */
#include "HexField.h"

#include "battle/BattleDays.h"
#include "battle/BattleSides.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using kvtest::HexField;

TEST(BattleDaysTest, WeatherChangesByTheThresholdTable) {
    // Per current weather, the new weather for each roll b = 0-9 once the 40 % roll has passed.
    const uint8_t expected[4][10] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 2},  // never rain directly
        {0, 2, 2, 2, 2, 2, 3, 3, 3, 3},
        {1, 3, 3, 3, 3, 3, 3, 3, 3, 3},
        {0, 0, 0, 0, 0, 1, 1, 2, 3, 3},  // rain stays for b = 8, 9
    };
    for (uint8_t current = 0; current < 4; ++current) {
        // The roll is passed in, so all 40 combinations are checked without a generator. Weather
        // 1, for example, becomes 0 for b = 0, 2 for b = 1-5 and 3 for b = 6-9.
        for (uint32_t b = 0; b < 10; ++b)
            EXPECT_EQ(GetNextWeather(current, b), expected[current][b]) << int(current) << " b " << b;
    }
}

TEST(BattleDaysTest, FireSpreadsWithTheWindButNeverIntoTheCastleAndRainPutsItOut) {
    for (uint8_t wind = 0; wind <= HEX_CALM; ++wind) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            HexField f(seed);
            f.w.game.battle.supplies.wind = wind;
            // Setting all the neighbours of the castle hex alight means that a fire lies on the
            // right side of it whatever the wind.
            for (uint8_t d = 0; d < HEX_DIRECTIONS; ++d) {
                const uint8_t p = HexField::Neighbour(6, 5, d);
                f.b.map.Occupancy(HexColumn(p), HexRow(p)) |= HEX_BURNING;
            }
            RunFireStep(f.b);
            ASSERT_FALSE(f.b.map.IsBurning(6, 5)) << "wind " << int(wind);
            // The castle must not be marked as catching fire either, or it could burn at a later
            // step.
            ASSERT_EQ(f.b.map.Occupancy(6, 5) & HEX_CATCHING_FIRE, 0);
        }
    }
    // A fire spreads only towards the wind's directions (wind 3: directions 1 and 2).
    bool spread = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        HexField f(seed);
        f.w.game.battle.supplies.wind = 3;
        f.b.map.Occupancy(2, 2) |= HEX_BURNING;
        RunFireStep(f.b);
        // These four directions are against wind 3 and must stay unburnt for each seed. Directions
        // 1 and 2 depend on a roll, so one fire in twenty seeds is enough.
        for (uint8_t d : {0, 3, 4, 5}) {
            const uint8_t p = HexField::Neighbour(2, 2, d);
            EXPECT_FALSE(f.b.map.IsBurning(HexColumn(p), HexRow(p)));
        }
        for (uint8_t d : {1, 2}) {
            const uint8_t p = HexField::Neighbour(2, 2, d);
            spread = spread || f.b.map.IsBurning(HexColumn(p), HexRow(p));
        }
    }
    EXPECT_TRUE(spread);
    HexField rain;
    // Rain ends both states: the burning hex goes out, and the one catching fire does not start to
    // burn.
    rain.w.game.battle.supplies.weather = WEATHER_RAIN;
    rain.b.map.Occupancy(2, 2) |= HEX_BURNING;
    rain.b.map.Occupancy(4, 4) |= HEX_CATCHING_FIRE;
    RunFireStep(rain.b);
    EXPECT_FALSE(rain.b.map.IsBurning(2, 2));
    EXPECT_FALSE(rain.b.map.IsBurning(4, 4));
}

TEST(BattleDaysTest, TheWindTurnsOnDaysOneFourSevenAndSoOnAndEachDayForgetsTheGeneralsSeen) {
    HexField f;
    SGeneralData* seen = f.Put(BATTLE_SIDE_ATTACKER, 2, 2);
    for (uint8_t day = 1; day <= 30; ++day) {
        f.b.day = day;
        // 200 is no wind value, so it shows whether the day left the wind alone; a newly rolled
        // wind is below 7.
        f.w.game.battle.supplies.wind = 200;
        RememberKnownGeneral(f.w.game, seen);
        // Without this check the test could pass because the general was never remembered in the
        // first place.
        ASSERT_TRUE(IsGeneralKnown(f.w.game, seen));
        StartBattleDay(f.b);
        EXPECT_FALSE(IsGeneralKnown(f.w.game, seen)) << int(day);
        if (day % 3 == 1)
            EXPECT_LT(f.w.game.battle.supplies.wind, 7) << int(day);
        else
            EXPECT_EQ(f.w.game.battle.supplies.wind, 200) << int(day);
    }
}

TEST(BattleDaysTest, RiceIsEatenAttackerFirstAndRunningOutDecides) {
    struct Case {
        int32_t defenderRice;
        int32_t attackerRice;
        uint8_t outcome;
        int32_t defenderLeft;
        int32_t attackerLeft;
    };
    // 29 soldiers on each side still eat 1 a day; the defender's garrison in the country eats too.
    for (const Case& c : {Case{5, 5, BATTLE_UNDECIDED, 4, 4}, Case{1, 5, OUTCOME_DEFENDER_STARVED, 0, 4},
                          Case{5, 1, OUTCOME_ATTACKER_STARVED, 4, 0}, Case{1, 1, OUTCOME_ATTACKER_STARVED, 0, 0}}) {
        HexField f;
        f.Put(BATTLE_SIDE_DEFENDER, 6, 5, 29);
        f.Put(BATTLE_SIDE_ATTACKER, 1, 1, 29);
        f.w.game.battle.supplies.rice[0] = c.defenderRice;
        f.w.game.battle.supplies.rice[1] = c.attackerRice;
        // The ruler's soldiers would otherwise be added to the defender's ration and change the
        // numbers in the table.
        DetachGeneralFromCountry(f.w.game, f.w.home, f.w.defender->ruler);  // no garrison
        // A day's ration is soldiers / 30 but at least 1, so 29 men eat 1. When both sides have 1
        // left, both stocks reach 0, but the attacker eats first and his starvation stands as the
        // outcome.
        EatRice(f.b);
        EXPECT_EQ(f.w.game.battle.outcome, c.outcome);
        EXPECT_EQ(f.w.game.battle.supplies.rice[0], c.defenderLeft);
        EXPECT_EQ(f.w.game.battle.supplies.rice[1], c.attackerLeft);
    }
    HexField g;
    g.Put(BATTLE_SIDE_DEFENDER, 6, 5, 3000);
    g.w.defender->ruler->soldiers = 3000;  // still in the country: counted for the defender
    g.w.game.battle.supplies.rice[0] = 1000;
    EatRice(g.b);
    // The 3000 men on the map and the ruler's 3000 in the country make 6000 / 30 = 200.
    EXPECT_EQ(g.w.game.battle.supplies.rice[0], 1000 - 200);
}

TEST(BattleDaysTest, OnlyDisloyalOfficersDefectAndTheyJoinTheOtherMainSide) {
    int defected = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        HexField f(seed);
        // Placed first, so he heads the side's list. His loyalty is 0 as well, yet the head must
        // not defect.
        SGeneralData* commander = f.Put(BATTLE_SIDE_DEFENDER, 6, 5);
        SGeneralData* loyal = f.Put(BATTLE_SIDE_DEFENDER, 5, 5);
        SGeneralData* sleeper = f.Put(BATTLE_SIDE_DEFENDER, 5, 6);
        SGeneralData* wavering = f.Put(BATTLE_SIDE_DEFENDER, 7, 5);
        f.Put(BATTLE_SIDE_ATTACKER, 1, 1);
        commander->loyalty = 0;
        loyal->loyalty = 50;
        sleeper->loyalty = 0;
        // The flag alone keeps him out of this check, although his loyalty is as low as the
        // wavering officer's.
        sleeper->flags |= GENERAL_FLAG_SLEEPER;
        wavering->loyalty = 0;
        RunDefectionCheck(f.b, BATTLE_SIDE_DEFENDER);
        ASSERT_EQ(GetUnitSide(f.b, commander), BATTLE_SIDE_DEFENDER);
        ASSERT_EQ(GetUnitSide(f.b, loyal), BATTLE_SIDE_DEFENDER);
        ASSERT_EQ(GetUnitSide(f.b, sleeper), BATTLE_SIDE_DEFENDER);
        if (GetUnitSide(f.b, wavering) == BATTLE_SIDE_ATTACKER) {
            ++defected;
            EXPECT_EQ(wavering->influence, f.w.game.IndexOf(f.w.attacker));
            // He changes sides on the hex where he stands, so the marker there has to change with
            // him.
            EXPECT_EQ(f.b.map.MarkerAt(7, 5), HEX_MARKER_ATTACKER);
            EXPECT_GE(wavering->loyalty, 90);
            EXPECT_LE(wavering->loyalty, 99);
        }
    }
    // Loyalty 0: defects when rand(100) + 10 < rand(100), about 40 % of the time.
    EXPECT_GT(defected, 50);
    EXPECT_LT(defected, 110);
}

}  // namespace
