/*
 * Works the rules' chance and strength formulas through cases computed by hand. The fixture gives
 * two influences, an envoy and level 1; a test sets the fields a formula reads and compares the
 * result in whole numbers, where a division drops its remainder. Cases often build on values left
 * by earlier ones in the same test, so their order matters. Where a formula draws at random, a
 * loop over seeds checks its range, or a second game with the same seed predicts the draw. The
 * last test covers the lists of known countries and generals.
 */
#include "SyntheticCampaign.h"

#include "game/CRecordingPresenter.h"
#include "game/FocusLists.h"
#include "game/RuleFormulas.h"
#include "game/RulesRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kvtest;

// Influence 0 (ours, current) in country 0; influence 1 (the target) in country 5, which borders country 6.
class RuleFormulasTest : public ::testing::Test {
protected:
    // Level 1 matters to the results: in the alliance chance it costs 5 points, and level 3 costs
    // 15.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ours = NewInfluence(game, 0, NewGeneral(game, 0), game.Country(0));
        target = NewInfluence(game, 1, NewGeneral(game, 10), game.Country(5));
        envoy = AddServing(game, 1, ours, game.Country(0));
        game.turn.currentInfluence = ours;
        game.turn.currentCountry = game.Country(0);
        game.options.level = 1;
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* ours = nullptr;
    SInfluenceData* target = nullptr;
    SGeneralData* envoy = nullptr;
};

TEST_F(RuleFormulasTest, UnitAttackValue) {
    SGeneralData* g = NewGeneral(game, 30);
    g->soldiers = 5000;
    g->armedSoldiers = 5000;
    g->training = 90;
    g->intellect = 60;
    g->power = 80;
    // (100 / 4 + 90 / 3 + 60 / 2 + 80) x (5000 / 100 + 1) / 50 = 165 x 51 / 50
    EXPECT_EQ(CalcUnitAttackValue(g), 168u);
    // Without soldiers the factor is 0 / 100 + 1 = 1, not 0, so a unit keeps a small value: 165 /
    // 50 = 3.
    g->soldiers = 0;
    g->armedSoldiers = 0;
    EXPECT_EQ(CalcUnitAttackValue(g), 165u / 50u);
    EXPECT_EQ(CalcUnitAttackValue(nullptr), 0u);
}

TEST_F(RuleFormulasTest, AllianceChance) {
    ours->trust = 60;
    envoy->charm = 80;
    // Hostility is indexed by the number of the influence it is felt towards, so entry 0 is the
    // target's hostility towards us.
    target->hostility[0] = 50;
    // (60 + 80) / 2 - (50 / 3 + 5) = 70 - 21
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 49);
    // Being the ally the target courts doubles the chance: 2 x 49 = 98.
    target->courtedAlly = 0;
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 98);
    // Being its main enemy as well cuts this to a third: 98 / 3 = 32. Without the courting, in the
    // next case, it is 49 / 3 = 16.
    target->mainEnemy = 0;
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 32);
    target->courtedAlly = NO_INFLUENCE;
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 16);
    game.options.level = 3;
    target->hostility[0] = 100;
    // 70 - (33 + 15) = 22, a third as the main enemy
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 7);
    // (10 + 10) / 2 - 48 is -38. The target still has us as its main enemy and now courts us too,
    // yet the result stays at 0.
    ours->trust = 10;
    envoy->charm = 10;
    target->courtedAlly = 0;
    EXPECT_EQ(CalcAllianceChance(game, target, envoy), 0);  // floors at 0 before doubling
}

TEST_F(RuleFormulasTest, ProposalNeedsAHelpingCountry) {
    // The war is at country 6, which borders the target's country 5.
    game.battle.country = game.Country(6);
    // The attacker is influence 2, so the target's hostility of 40 towards entry 2 speaks for
    // helping against him, and it counts twice.
    game.battle.sides[BATTLE_SIDE_ATTACKER].influence = game.Influence(2);
    target->ruler->virtue = 70;
    target->hostility[2] = 40;
    target->hostility[0] = 10;
    ours->trust = 50;
    envoy->charm = 60;
    EXPECT_EQ(CalcHelpChance(game, target, envoy), 0);  // no officer with 3,000 soldiers yet
    SGeneralData* officer = AddServing(game, 11, target, game.Country(5));
    // Exactly 3,000 soldiers are enough. The division comes first: 260 / 3 = 86, and -3 + 12 - 10
    // then takes 1 away.
    officer->soldiers = 3000;
    // (70 + 2 x 40 + 50 + 60) / 3 - 3 + 12 - 10 = 86 - 1
    EXPECT_EQ(CalcHelpChance(game, target, envoy), 85);
    officer->busy = 2;  // busy generals cannot march
    EXPECT_EQ(CalcHelpChance(game, target, envoy), 0);
    // He is made free again so that the next 0 can only come from the target's place beside the
    // attacker.
    officer->busy = 0;
    game.battle.sides[BATTLE_SIDE_ATTACKER_ALLY].influence = target;
    EXPECT_EQ(CalcHelpChance(game, target, envoy), 0);  // already stands with the attacker
}

TEST_F(RuleFormulasTest, RecruitAndPersuasion) {
    SInfluenceData* other = target;
    SGeneralData* g = AddServing(game, 12, other, game.Country(5));
    g->intellect = 60;
    g->charm = 40;
    ours->trust = 50;
    g->loyalty = 100;
    EXPECT_EQ(CalcRecruitChance(game, g, envoy, 0), 0);  // loyalty 100: never
    g->loyalty = 60;
    // (100 - 60) x (60 + 40 + 50) / 200 = 30
    EXPECT_EQ(CalcRecruitChance(game, g, envoy, 0), 30);
    EXPECT_EQ(CalcRecruitChance(game, g, ours->ruler, 0), 33);  // a ruler recruiting: x 110 %
    // Kinship is an equal family number. It is set back to NO_GENERAL below, or it would also
    // decide the sleeper cases.
    g->family = 5;
    other->ruler->family = 5;
    EXPECT_EQ(CalcRecruitChance(game, g, envoy, 0), 0);  // kin of his ruler
    g->family = NO_GENERAL;
    g->flags |= GENERAL_FLAG_SLEEPER;
    // A sleeper of ours comes for certain, whatever the formula would give; one who sleeps for
    // influence 3 refuses us outright.
    g->sleeperFor = 0;
    EXPECT_EQ(CalcRecruitChance(game, g, envoy, 0), 100);
    g->sleeperFor = 3;
    EXPECT_EQ(CalcRecruitChance(game, g, envoy, 0), 0);

    // A negative persuasion is no chance, not a byte near 255.
    g->power = 10;
    g->charm = 100;
    ours->trust = 20;
    EXPECT_EQ(CalcPersuasion(game, g, envoy, 1, 40), 0);
    // Kind 2 and kind 3.
    g->ambition = 90;
    g->charm = 20;
    g->duty = 30;
    // The product is formed before the division: 50 x 230 / 200 = 57. Dividing first would give 50
    // x 1 = 50. Kind 3 below gives 50 x 130 / 200 = 32 in the same way.
    EXPECT_EQ(CalcPersuasion(game, g, envoy, 2, 50), 50 * (90 - 20 - 60 + 200 + 20) / 200);
    envoy->charm = 70;
    EXPECT_EQ(CalcPersuasion(game, g, envoy, 3, 50), 50 * (70 + 40 + 20) / 200);
}

TEST_F(RuleFormulasTest, DoubledSleeperChanceSaturates) {
    SGeneralData* f = NewGeneral(game, 40);
    AddFreeGeneral(game, game.Country(3), f);
    f->compatibility = ours->ruler->compatibility;
    f->flags |= GENERAL_FLAG_SLEEPER;
    // He sleeps for influence 2, neither ours nor the target, and his chance is still doubled.
    f->sleeperFor = 2;
    ours->trust = 50;
    envoy->charm = 90;
    // base 111-120, x (90 + 100 + 50) / 200 = 133-144; doubled 266-288, which as a byte would be 10-32.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        game.SeedRulesRandom(seed);
        EXPECT_EQ(CalcPersuadeFreeChance(game, f, envoy, 3), 255) << seed;
    }
    // Without the mark there is no doubling, so the plain range shows: 111 x 240 / 200 = 133 up to
    // 120 x 240 / 200 = 144.
    f->flags = 0;
    game.SeedRulesRandom(1);
    const int32_t single = CalcPersuadeFreeChance(game, f, envoy, 3);
    EXPECT_GE(single, 133);
    EXPECT_LE(single, 144);
}

TEST_F(RuleFormulasTest, StratagemChances) {
    SGeneralData* governor = game.Country(5)->governor;
    SGeneralData* officer = AddServing(game, 13, target, game.Country(5));
    governor->ambition = 80;
    officer->ambition = 80;
    officer->loyalty = 50;
    officer->duty = 40;
    envoy->charm = 50;
    // The stratagem is closed while more than 40 influences are present: 41 gives 0, and 40 lets
    // the formula run.
    game.calendar.presentInfluences = 41;
    EXPECT_EQ(CalcTigerWolfChance(game, target, officer, envoy), 0);
    game.calendar.presentInfluences = 40;
    // 50 / 5 + 80 + 100 - (5 + 50 + 40)
    EXPECT_EQ(CalcTigerWolfChance(game, target, officer, envoy), 95);
    // The same officer as a sleeper gives 0, although the formula alone would give 95.
    officer->flags |= GENERAL_FLAG_SLEEPER;
    EXPECT_EQ(CalcTigerWolfChance(game, target, officer, envoy), 0);

    // Insight: the strategist's intellect, else 80 % of the ruler's.
    ours->ruler->intellect = 90;
    // No strategist is set yet, so the ruler's 90 counts as 90 x 80 / 100 = 72.
    EXPECT_EQ(GetInsight(ours), 72u);
    ours->strategist = envoy;
    envoy->intellect = 85;
    EXPECT_EQ(GetInsight(ours), 85u);

    // Each draw-based chance stays within its formula's range.
    ours->trust = 40;
    target->trust = 60;
    target->ruler->intellect = 50;  // target insight 40
    for (uint32_t seed = 1; seed < 60; ++seed) {
        game.SeedRulesRandom(seed);
        // rand(30) + (40 + 85) / 2 + 85 + 25 - (3 + 80) = rand(30) + 89
        const int32_t tiger = CalcTigerStratagemChance(game, target, envoy);
        // rand(30) gives 0 to 29, so the chance runs from 89 to 118. For the letter below,
        // rand(20) adds 0 to 19 to 30.
        EXPECT_GE(tiger, 89);
        EXPECT_LE(tiger, 118);
        // rand(20) + (20 + 42 + 85) / 2 - ((30 + 25 + 25 + 40) / 3 + 3) = rand(20) + 73 - 43
        officer->intellect = 50;
        const int32_t letter = CalcForgedLetterChance(game, target, officer, envoy);
        EXPECT_GE(letter, 30);
        EXPECT_LE(letter, 49);
    }
}

TEST_F(RuleFormulasTest, SearchChanceDrawsOnlyWhenSomeoneHides) {
    envoy->intellect = 90;
    envoy->charm = 60;
    // Seeded alike, the reference game shows what the tested game will draw next, as long as both
    // have drawn equally often.
    CRunningGame reference;
    game.SeedRulesRandom(21);
    reference.SeedRulesRandom(21);
    EXPECT_EQ(CalcSearchChance(game, game.Country(3), envoy), 0);
    EXPECT_EQ(RulesRand(game), RulesRand(reference));  // no draw
    HideGeneral(game, game.Country(3), NewGeneral(game, 41));
    // The reference draws first, and the tested game then makes the same draw inside the formula.
    // The result lies between 41 and 60.
    const int32_t expected = 30 + 30 - static_cast<int32_t>(RulesRand(reference) % 20);
    EXPECT_EQ(CalcSearchChance(game, game.Country(3), envoy), expected);
}

TEST_F(RuleFormulasTest, TrustAndHostilityStayInRange) {
    ours->trust = 95;
    AddTrust(ours, 10);
    EXPECT_EQ(ours->trust, 100);
    AddTrust(ours, -130);
    EXPECT_EQ(ours->trust, 0);
    AddHostility(game, ours, target, 70);
    EXPECT_EQ(ours->hostility[1], 100);
    // The excess over 100 was dropped by the clamp and is not remembered, so taking 30 away gives
    // exactly 70.
    AddHostility(game, ours, target, -30);
    EXPECT_EQ(ours->hostility[1], 70);
    AddHostility(game, ours, nullptr, 5);  // no influence: nothing
}

TEST_F(RuleFormulasTest, MissionReportsGoWhereTheEnvoyBelongs) {
    struct Case {
        int kind;
        bool rulerEnvoy;
        std::vector<std::string> events;
    };
    // The texts after the colons are empty because this fixture loads no message table. Whole
    // lists are compared, so an extra event or a changed order fails too, and kind 5 must report
    // nothing.
    const Case cases[] = {
        {1, true, {"se:10", "notice:"}},
        {2, false, {"se:10", "report:"}},
        {3, false, {"se:10", "report:"}},
        {4, true, {"report:"}},
        {5, true, {}},
    };
    for (const Case& c : cases) {
        presenter.events.clear();
        ReportMissionResult(game, c.kind, game.Country(5), c.rulerEnvoy ? ours->ruler : envoy);
        EXPECT_EQ(presenter.events, c.events) << c.kind;
    }
}

TEST_F(RuleFormulasTest, AvailableGenerals) {
    SGeneralData* second = AddServing(game, 2, ours, game.Country(0));
    // The ruler counts as well: he, the envoy and the second officer make 3. At the end only he is
    // left, with one officer busy and the other having acted.
    EXPECT_EQ(CountAvailableGenerals(game), 3);
    second->busy = 0x10;  // only the discord countdown: still available
    EXPECT_EQ(CountAvailableGenerals(game), 3);
    second->busy = 0x01;
    envoy->flags |= GENERAL_FLAG_ACTED;
    EXPECT_EQ(CountAvailableGenerals(game), 1);
}

TEST(FocusListTest, RememberMovesToTheEnd) {
    CRunningGame game;
    RememberKnownCountry(game, 4);
    RememberKnownCountry(game, 9);
    RememberKnownCountry(game, 4);
    RememberKnownCountry(game, 200);  // not a country
    EXPECT_EQ(CountKnownCountries(game), 2);
    // The second mention of 4 moves it behind 9 instead of adding it twice, and 200 is ignored.
    // Unused places hold 255.
    EXPECT_EQ(game.turn.countryFocus[0], 9);
    EXPECT_EQ(game.turn.countryFocus[1], 4);
    EXPECT_EQ(game.turn.countryFocus[2], 255);
    EXPECT_TRUE(IsCountryKnown(game, 4));
    EXPECT_FALSE(IsCountryKnown(game, 5));
    ClearKnownCountries(game);
    EXPECT_EQ(CountKnownCountries(game), 0);

    // The list holds 60 generals, so 62 entries push out numbers 0 and 1, and number 61 ends up in
    // the last place, 59.
    for (uint16_t i = 0; i < 62; ++i)
        RememberKnownGeneral(game, game.General(i));
    // Full: the oldest gave way; the newest is last.
    EXPECT_FALSE(IsGeneralKnown(game, game.General(0)));
    EXPECT_FALSE(IsGeneralKnown(game, game.General(1)));
    EXPECT_TRUE(IsGeneralKnown(game, game.General(2)));
    EXPECT_EQ(game.turn.generalFocus[59], game.General(61));
    // General 2 is the oldest here. Moving him to the end shifts the others forward, so 3 becomes
    // the first and nobody is dropped.
    RememberKnownGeneral(game, game.General(2));
    EXPECT_EQ(game.turn.generalFocus[59], game.General(2));
    EXPECT_EQ(game.turn.generalFocus[0], game.General(3));
}

}  // namespace
