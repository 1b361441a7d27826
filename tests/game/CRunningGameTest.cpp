/*
 * Checks the running game object for its record tables, its number mapping, its battle data, the
 * modified flag and its waits. A game finds a record by number and turns a record back into its
 * number by address, so the same number in two games means two different records. Record tables
 * can be shared between games, while the battle data stays with the single game.
 */
#include "SyntheticCampaign.h"

#include "game/CHeadlessFramePump.h"
#include "game/CRunningGame.h"
#include "game/CountryTurn.h"

#include <gtest/gtest.h>

namespace {

using namespace kvtest;

TEST(CRunningGameTest, TwoGamesHoldTheirOwnRecords) {
    CRunningGame a;
    CRunningGame b;
    EXPECT_NE(&a.Tables(), &b.Tables());
    EXPECT_EQ(a.IndexOf(a.Country(7)), 7);
    EXPECT_EQ(a.IndexOf(b.Country(7)), NO_COUNTRY);  // a record of the other game is none of ours
    EXPECT_EQ(a.IndexOf(b.General(3)), NO_GENERAL);
    EXPECT_EQ(b.IndexOf(b.Influence(40)), 40);
    EXPECT_EQ(a.Country(41), nullptr);
    EXPECT_EQ(a.General(999), nullptr);
    EXPECT_EQ(a.Influence(255), nullptr);
    EXPECT_EQ(a.IndexOf(static_cast<const SCountryData*>(nullptr)), NO_COUNTRY);

    // A game may also work on tables it is given.
    SGameRecordTables shared{};
    CRunningGame onShared(&shared);
    EXPECT_EQ(&onShared.Tables(), &shared);
}

TEST(CRunningGameTest, BattleFieldNumbersMapToRecords) {
    CRunningGame game;
    SBattleFieldData* fields = game.BattleFields();
    // Maps 0 to 40 are records 0 to 40, and maps 100 to 199 go on from record 41, so 150 gives 150
    // - 100 + 41 = 91. Cut to eight bits, 70000 would be 112 and reach record 53 instead of null.
    const struct {
        uint32_t mapNumber;
        int record;  // -1: null
    } cases[] = {{0, 0}, {40, 40}, {41, -1}, {99, -1}, {100, 41}, {150, 91}, {199, 140}, {200, -1}, {255, -1}, {70000, -1}};
    for (const auto& c : cases) {
        SBattleFieldData* expected = c.record < 0 ? nullptr : &fields[c.record];
        EXPECT_EQ(game.BattleField(c.mapNumber), expected) << "map " << c.mapNumber;
    }
    EXPECT_EQ(game.CarriedBattle(40), &game.CarriedBattles()[40]);
    EXPECT_EQ(game.CarriedBattle(41), nullptr);
}

TEST(CRunningGameTest, TwoGamesOverTheSameTablesKeepTheirOwnBattles) {
    // Battlefields and carried-over battles belong to a game, never to the tables it works on.
    SGameRecordTables shared{};
    CRunningGame a(&shared);
    CRunningGame b(&shared);
    a.BattleField(3)->terrain[0] = 6;
    a.CarriedBattle(3)->supplies.weather = 3;
    EXPECT_EQ(b.BattleField(3)->terrain[0], 0);
    EXPECT_EQ(b.CarriedBattle(3)->supplies.weather, 0);
    EXPECT_NE(a.BattleFields(), b.BattleFields());
}

TEST(CRunningGameTest, ModifiedFlagNeedsAHumanRuler) {
    CRunningGame game;
    InitEmptyCampaign(game);
    NewInfluence(game, 0, NewGeneral(game, 0), game.Country(0));
    EndCountryTurn(game, game.Country(0));
    EXPECT_FALSE(game.modified);  // all-computer: ignored
    game.turn.humanFlags[0] = 1;
    EndCountryTurn(game, game.Country(0));
    EXPECT_TRUE(game.modified);
    // With the human flag gone again a request to set would be ignored, so this shows that
    // clearing skips that check.
    game.turn.humanFlags[0] = 0;
    game.SetGameModified(false);
    EXPECT_FALSE(game.modified);  // clearing always works
}

TEST(CRunningGameTest, WaitsPumpByTheSettings) {
    CRunningGame game;
    CHeadlessFramePump pump;
    game.SetPorts({.pump = &pump});
    game.settings.fixWaitValue = 15;
    game.options.messageWait = 3;
    game.WaitFixTicks(4);
    EXPECT_EQ(pump.WaitedMilliseconds(), 60u);
    game.WaitMessageTicks(2);
    // The message wait adds 3 x 15 x 2 x 18 = 1620 ms, for 1680 in all. A wait is one pump call
    // however many ticks it covers, hence the count of 2 below.
    EXPECT_EQ(pump.WaitedMilliseconds(), 60u + 3 * 15 * 2 * 18);
    EXPECT_EQ(pump.PumpCount(), 2u);
    game.SetPorts({});  // back to the game's own headless pump
    game.WaitFixTicks(1);
    EXPECT_EQ(pump.PumpCount(), 2u);
}

}  // namespace
