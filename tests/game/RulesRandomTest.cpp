/*
 * Pins down the rules' random numbers: the sequence for a seed, its separation between games, the
 * ranges of the helpers and the number of draws each one uses. That number matters because one
 * draw more or less shifts all later results of a game. The tests make it visible by seeding a
 * second game alike and comparing the next draw of both.
 */
#include "game/CRunningGame.h"
#include "game/RulesRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes n draws and so moves the game's stream on by n.
std::vector<uint32_t> Draws(CRunningGame& game, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(RulesRand(game));
    return out;
}

TEST(RulesRandomTest, FixedSeedGivesFixedDraws) {
    CRunningGame game;
    game.SeedRulesRandom(1);
    // The classic 15-bit runtime sequence for seed 1.
    EXPECT_EQ(Draws(game, 5), (std::vector<uint32_t>{41, 18467, 6334, 26500, 19169}));
    game.SeedRulesRandom(1);
    EXPECT_EQ(RulesRand(game), 41u);
}

TEST(RulesRandomTest, TwoGamesKeepSeparateStreams) {
    CRunningGame a;
    CRunningGame b;
    a.SeedRulesRandom(777);
    b.SeedRulesRandom(777);
    const auto first = Draws(a, 20);
    // Draws of another game never disturb this one.
    Draws(b, 3);
    CRunningGame c;
    c.SeedRulesRandom(777);
    EXPECT_EQ(Draws(c, 20), first);
    // b's 20 values start at the fourth of the sequence, while c started from the first.
    EXPECT_NE(Draws(b, 20), first);  // b is three draws further on
}

// Which helpers consume a draw for the degenerate ranges: a later draw shows it.
TEST(RulesRandomTest, ZeroAndOneRanges) {
    struct Case {
        const char* name;
        uint32_t (*op)(CRunningGame&);
        uint32_t result;
        // True when the helper uses up a draw even though its result can only be 0.
        bool draws;
    };
    const Case cases[] = {
        {"RandMod(0)", [](CRunningGame& g) { return RandMod(g, 0); }, 0, false},
        {"RandMod(1)", [](CRunningGame& g) { return RandMod(g, 1); }, 0, true},
        {"RandBelow(0)", [](CRunningGame& g) { return RandBelow(g, 0); }, 0, false},
        {"RandBelow(1)", [](CRunningGame& g) { return RandBelow(g, 1); }, 0, false},
        {"RandBelowByte(256)", [](CRunningGame& g) { return RandBelowByte(g, 256); }, 0, false},
        {"RandBelowByte(257)", [](CRunningGame& g) { return RandBelowByte(g, 257); }, 0, false},
        {"RandBelowWord(65536)", [](CRunningGame& g) { return RandBelowWord(g, 65536); }, 0, false},
        {"LcgBelow(1)", [](CRunningGame& g) { return LcgBelow(g, 1); }, 0, false},
    };
    for (const Case& c : cases) {
        CRunningGame game;
        CRunningGame reference;
        game.SeedRulesRandom(99);
        reference.SeedRulesRandom(99);
        const uint32_t lcgBefore = game.lcg.GetSeed();
        EXPECT_EQ(c.op(game), c.result) << c.name;
        if (c.draws)
            RulesRand(reference);
        // Equal next values prove that the helper drew exactly as often as the table says.
        EXPECT_EQ(RulesRand(game), RulesRand(reference)) << c.name;
        EXPECT_EQ(game.lcg.GetSeed(), lcgBefore) << c.name;
    }
}

TEST(RulesRandomTest, RangesStayBelowTheirBound) {
    CRunningGame game;
    game.SeedRulesRandom(5);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LT(RandMod(game, 7), 7u);
        EXPECT_LT(RandBelow(game, 2), 2u);
        // Taken as a byte: 258 is 2.
        EXPECT_LT(RandBelowByte(game, 258), 2u);
        // Cut to 16 bits, 65539 is 3.
        EXPECT_LT(RandBelowWord(game, 65536 + 3), 3u);
        EXPECT_LT(RulesRand(game), 32768u);
    }
}

TEST(RulesRandomTest, RollPercentBoundsAndSaturation) {
    CRunningGame game;
    game.SeedRulesRandom(3);
    int hits50 = 0;
    for (int i = 0; i < 4000; ++i) {
        EXPECT_FALSE(RollPercent(game, 0));
        EXPECT_FALSE(RollPercent(game, -20));  // below 0: never, not a wrapped 236
        EXPECT_TRUE(RollPercent(game, 100));
        EXPECT_TRUE(RollPercent(game, 256));   // above a byte: certain, not a wrapped 0
        EXPECT_TRUE(RollPercent(game, 1000));
        hits50 += RollPercent(game, 50) ? 1 : 0;
    }
    // About 2,000 hits are expected with a spread of about 32, so these limits are wide, and the
    // fixed seed makes the count repeatable.
    EXPECT_GT(hits50, 1700);
    EXPECT_LT(hits50, 2300);
}

TEST(RulesRandomTest, RollPercentAlwaysDraws) {
    CRunningGame game;
    CRunningGame reference;
    game.SeedRulesRandom(11);
    reference.SeedRulesRandom(11);
    // Even a certain outcome costs one draw, so two rolls match two plain draws of the reference.
    RollPercent(game, 0);
    RollPercent(game, 100);
    RulesRand(reference);
    RulesRand(reference);
    EXPECT_EQ(RulesRand(game), RulesRand(reference));
}

}  // namespace
