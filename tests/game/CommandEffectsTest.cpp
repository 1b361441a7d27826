/*
 * Checks the size of command effects and what the commands do to countries, generals and lists.
 * Most tests put exact values into a one-country campaign, call a calculation or an apply
 * function, and compare with a result worked out by hand. Where the rules draw random numbers, the
 * test accepts the full range of the draw or counts over many tries. The apply functions work on
 * the current influence, country and ruler in the game's turn data, so the fixture sets these
 * before any call.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/CRecordingPresenter.h"
#include "game/CommandEffects.h"

#include <gtest/gtest.h>

namespace {

using namespace kvtest;

// Influence 0 (current) rules country 0 (current) with its ruler of stats 50 as governor.
class CommandEffectsTest : public ::testing::Test {
protected:
    // The campaign is emptied first, since the general, the influence and the turn pointers are
    // all set up inside it. The fixed seed makes the random draws the same on each run.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ruler = NewGeneral(game, 0);
        ours = NewInfluence(game, 0, ruler, game.Country(0));
        country = game.Country(0);
        game.turn.currentInfluence = ours;
        game.turn.currentCountry = country;
        game.turn.currentRuler = ruler;
        game.options.level = 1;
        game.SeedRulesRandom(3);
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    SGeneralData* ruler = nullptr;
    SInfluenceData* ours = nullptr;
    SCountryData* country = nullptr;
};

TEST_F(CommandEffectsTest, CharityGain) {
    struct Case {
        uint8_t loyalty;
        uint16_t population;
        uint8_t charm;
        uint8_t level;
        int32_t rice;
        uint8_t gain;
    };
    // (governor's charm + giver's charm) / 2 x sqrt(rice) / (sqrt(population) x (level + 6)).
    const Case cases[] = {
        {50, 10000, 50, 1, 10000, 7},   // 50 x 100 / 700
        {50, 10000, 50, 3, 10000, 5},   // 50 x 100 / 900
        {100, 10000, 50, 1, 10000, 0},  // loyalty 100: no effect
        {50, 0, 50, 1, 10000, 255},     // no people: the zero divisor gives the largest gain
        {50, 1, 100, 1, 324, 255},      // 100 x 18 / 7 = 257: the largest gain, not a wrapped 1
        {50, 1, 100, 1, 35344, 255},    // 100 x 188 / 7 = 2685: not a wrapped 125
    };
    // The ruler is both governor and giver, so the average of the two charms is simply his own:
    // (50 + 50) / 2 = 50.
    for (const Case& k : cases) {
        country->peopleLoyalty = k.loyalty;
        country->population = k.population;
        ruler->charm = k.charm;
        game.options.level = k.level;
        EXPECT_EQ(CalcCharityGain(game, ruler, k.rice), k.gain) << k.population << " " << k.rice;
    }
}

TEST_F(CommandEffectsTest, DevelopmentGain) {
    struct Case {
        uint8_t level;
        uint8_t value;
        uint32_t gold;
        uint8_t gain;
    };
    // s = charm / 2 + intellect = 75; x = sqrt(s x gold x (100 - v / 2) / 100); sqrt(x / divisor) - level.
    const Case cases[] = {
        {1, 0, 100, 8},    // sqrt(7,500) = 86, sqrt(86) = 9, - 1
        {2, 0, 100, 7},    // divisor 1, - 2
        {3, 0, 100, 3},    // divisor 2: sqrt(43) = 6, - 3
        {1, 99, 100, 6},   // p = 51: sqrt(3,825) = 61, sqrt(61) = 7, - 1
        {1, 100, 100, 0},  // nothing left to develop
        {3, 0, 1, 0},      // sqrt(75) = 8, 8 / 2 = 4, sqrt = 2, below the level: no effect
    };
    for (const Case& k : cases) {
        game.options.level = k.level;
        // Land and flood control get the same value because one expected gain serves both
        // calculations. With charm and intellect at 50, s is 25 + 50 = 75.
        country->landValue = k.value;
        country->floodControl = k.value;
        EXPECT_EQ(CalcDevelopGain(game, ruler, k.gold), k.gain) << int(k.level) << " " << int(k.value);
        EXPECT_EQ(CalcFloodControlGain(game, ruler, k.gold), k.gain) << int(k.level) << " " << int(k.value);
    }
}

TEST_F(CommandEffectsTest, RewardGain) {
    SGeneralData* g = AddServing(game, 1, ours, country);
    // Full loyalty leaves nothing to gain, whatever the gold.
    g->loyalty = 100;
    EXPECT_EQ(CalcRewardLoyaltyGain(game, g, 500), 0);
    // The result is not cut to the 40 points still missing: 800 gold returns 100 or 101 here. An
    // amount of 0 stands for the horse.
    g->loyalty = 60;
    // Ten draws, each accepting both outcomes of the random extra point.
    for (int i = 0; i < 10; ++i) {
        const uint8_t horse = CalcRewardLoyaltyGain(game, g, 0);  // 100 x 50 / 400 = 12, + rand(2)
        EXPECT_TRUE(horse == 12 || horse == 13) << int(horse);
        const uint8_t gold = CalcRewardLoyaltyGain(game, g, 800);  // 100
        EXPECT_TRUE(gold == 100 || gold == 101) << int(gold);
    }
}

TEST_F(CommandEffectsTest, StrategistForecast) {
    struct Case {
        uint8_t intellect;
        bool cautious;
        bool alwaysWrong;
        bool alwaysRight;
    };
    const Case cases[] = {
        {50, false, true, false},
        {30, false, true, false},
        {100, false, false, true},
        {100, true, false, true},
        {120, false, false, true},  // cleverer than 100 is never worse
        {50, true, false, false},   // cautious: right 70 % of the time
    };
    SGeneralData* s = AddServing(game, 1, ours, country);
    for (const Case& k : cases) {
        s->intellect = k.intellect;
        // Counts the forecasts that agree with the truth, not those that say yes.
        int right = 0;
        // The truth alternates, so a strategist who gave the same answer every time would be right
        // exactly 100 times. The cautious row therefore asks for more than 100; 70 % of 200 is
        // 140.
        for (int i = 0; i < 200; ++i)
            right += StrategistForecast(game, s, i % 2 == 0, k.cautious) == (i % 2 == 0) ? 1 : 0;
        if (k.alwaysWrong)
            EXPECT_EQ(right, 0) << int(k.intellect);
        else if (k.alwaysRight)
            EXPECT_EQ(right, 200) << int(k.intellect);
        else
            EXPECT_TRUE(right > 100 && right < 180) << right;
    }
    // Without a strategist the forecast is false even though the truth passed in is true.
    EXPECT_FALSE(StrategistForecast(game, nullptr, true, false));
}

TEST_F(CommandEffectsTest, LevyLimitsAndCost) {
    struct Case {
        uint16_t population;
        uint16_t gold;
        int32_t rice;
        uint32_t most;
    };
    // No troops and 100 hundreds of room with the ruler's empty unit.
    const Case cases[] = {
        {501, 1000, 50000, 1},    // the 500 floor
        {500, 1000, 50000, 0},
        {2000, 1000, 50000, 100},  // the room
        {2000, 300, 50000, 30},    // 10 gold a hundred
        {2000, 1000, 2500, 25},    // 100 rice a hundred
    };
    // The limit is the smallest of four: people above 500, gold / 10, rice / 100 and room in the
    // units. For 2000 people, 300 gold and 50000 rice these are 1500, 30, 500 and 100, so 30.
    for (const Case& k : cases) {
        country->population = k.population;
        country->gold = k.gold;
        country->rice = k.rice;
        EXPECT_EQ(GetMaxConscription(game), k.most) << k.population << " " << k.gold << " " << k.rice;
    }
    country->population = 1000;
    country->peopleLoyalty = 80;
    country->gold = 1000;
    country->rice = 50000;
    // 40 hundreds cost 40 x 10 = 400 gold and 40 x 100 = 4000 rice, but take just 40 from the
    // population figure.
    ApplyConscription(game, 40);  // loyalty 80 x 960 / 1000 = 76; rand(0) takes nothing more
    EXPECT_EQ(country->peopleLoyalty, 76);
    EXPECT_EQ(country->gold, 600);
    EXPECT_EQ(country->rice, 46000);
    EXPECT_EQ(country->population, 960);
    ApplyConscription(game, 2000);  // more than there is: everything floors at 0
    EXPECT_EQ(country->gold, 0);
    EXPECT_EQ(country->rice, 0);
    EXPECT_EQ(country->population, 0);
}

TEST_F(CommandEffectsTest, FillingDilutesTrainingAndDrillRaisesIt) {
    SGeneralData* half = AddServing(game, 1, ours, country);
    half->soldiers = 5000;
    half->training = 80;
    ruler->soldiers = 0;
    ruler->training = 50;
    // New men arrive untrained, so training is averaged over the full unit: 5000 x 80 / 10000 =
    // 40. The ruler's unit had no men, so its old 50 counts for nothing.
    FillUnitsToFullStrength(game);
    EXPECT_EQ(ruler->training, 0);
    EXPECT_EQ(half->training, 40);
    EXPECT_EQ(half->soldiers, 10000);
    // n = 200 hundreds not fully trained: 2 x power 50 / sqrt(201) = 100 / 14 = 7.
    SGeneralData* trainer = AddServing(game, 2, ours, country, 70);
    // Fully trained, so this unit stays out of n, which is the two full units of 100 hundreds
    // each.
    trainer->training = 100;
    EXPECT_EQ(CalcTrainingGain(game, ruler), 7u);
    EXPECT_TRUE(ApplyTraining(game, ruler));
    EXPECT_EQ(half->training, 47);
    // With every unit at 100 there is nobody left to drill, and the call reports false.
    ruler->training = half->training = 100;
    EXPECT_FALSE(ApplyTraining(game, trainer));
}

TEST_F(CommandEffectsTest, MovingTheLastGeneralOutEmptiesTheCountry) {
    // Falls back to country 1 if the second neighbour slot is empty.
    SCountryData* target = game.Country(country->neighbours[1] != NO_COUNTRY ? country->neighbours[1] : 1);
    country->gold = 1000;
    country->rice = 5000;
    // The army is passed through the shared candidate list: marked entries go, and a null pointer
    // ends the list.
    game.lists.candidates[0] = ruler;
    game.lists.candidateMarks[0] = 1;
    game.lists.candidates[1] = nullptr;
    MoveArmyToCountry(game, target, 1, SShipment{400, 3000});
    EXPECT_EQ(country->owner, NO_INFLUENCE);
    EXPECT_EQ(country->governor, nullptr);
    // What was not shipped stays behind in the ownerless country: 1000 - 400 = 600 gold and 5000 -
    // 3000 = 2000 rice.
    EXPECT_EQ(country->gold, 600);
    EXPECT_EQ(country->rice, 2000);
    EXPECT_EQ(target->owner, 0);
    EXPECT_EQ(target->governor, ruler);
    EXPECT_EQ(target->gold, 1000 + 400);
    EXPECT_EQ(target->rice, 50000 + 3000);
    // The shield value sits in the bits from 4 upward, hence the shift after the mask.
    EXPECT_EQ((target->trade & COUNTRY_TRADE_SHIELD_MASK) >> 4, 3);
    EXPECT_NE(target->countryFlags & COUNTRY_FLAG_ACTED, 0);
    EXPECT_NE(ruler->flags & GENERAL_FLAG_ACTED, 0);
    EXPECT_NE(ours->flags & INFLUENCE_FLAG_COUNTRIES_CHANGED, 0);
    // The check returns a text, and an empty one means that no list disagrees.
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(CommandEffectsTest, ReorderKeepsTheGovernorFirst) {
    SGeneralData* a = AddServing(game, 1, ours, country, 30);
    SGeneralData* b = AddServing(game, 2, ours, country, 90);
    SGeneralData* c = AddServing(game, 3, ours, country, 60);
    // The others follow from highest to lowest, 90, 60, 30. The ruler's 50 would put him third,
    // but the governor is left out of the sorting.
    ReorderCountryGenerals(country, 1);
    EXPECT_EQ(country->governor, ruler);
    EXPECT_EQ(ruler->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(CommandEffectsTest, TransfersAndRicePurchase) {
    SCountryData* other = game.Country(5);
    // The receiver's room is the tighter limit here: 30000 - 28000 = 2000 gold out of 5000 held,
    // and 3000000 - 2995000 = 5000 rice out of 10000.
    country->gold = 5000;
    other->gold = 28000;
    country->rice = 10000;
    other->rice = 2995000;
    EXPECT_EQ(GetMaxGoldTransfer(game, other), 2000);
    EXPECT_EQ(GetMaxRiceTransfer(game, other), 5000);
    country->ricePrice = 30;
    BuyRice(game, 100);  // ceil(100 / 30) = 4 gold
    EXPECT_EQ(country->gold, 4996);
    EXPECT_EQ(country->rice, 10100);
}

}  // namespace
