/*
 * Checks what changes hands when a general enters a new lord's service: his list, influence,
 * loyalty, sleeper mark and acted flag, and for a governor the country as well. SetUp builds the
 * same two influences before each test. A test then places a general, calls RecruitGeneral with
 * the country he stands in and the ruler who hires him, and reads the records directly. The last
 * two tests cover the pick of a hidden general and the computer's own hiring. Several tests end
 * with CheckListConsistency, which gives an empty string when it finds nothing wrong.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AiTurns.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/Recruitment.h"

#include <gtest/gtest.h>

namespace {

using namespace kvtest;

// We (influence 0) rule country 0; influence 1 rules far away in country 35 and holds country 1, our only
// neighbour, with a governor and two officers. Country 1's other neighbours (2 and 5) are ownerless.
class RecruitmentTest : public ::testing::Test {
protected:
    // No turn is run to set them, so the current influence, ruler and country are written by hand;
    // an officer recruited from country 1 lands in this current country. The fixed seed makes the
    // draws of a test repeat from run to run.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ourRuler = NewGeneral(game, 0);
        us = NewInfluence(game, 0, ourRuler, game.Country(0));
        theirRuler = NewGeneral(game, 1);
        them = NewInfluence(game, 1, theirRuler, game.Country(35));
        governor = AddServing(game, 2, them, game.Country(1));
        officerA = AddServing(game, 3, them, game.Country(1));
        officerB = AddServing(game, 4, them, game.Country(1));
        game.turn.currentInfluence = us;
        game.turn.currentRuler = ourRuler;
        game.turn.currentCountry = game.Country(0);
        game.SeedRulesRandom(7);
    }

    // A general has to stand in a country's list before he can be recruited from it, because
    // RecruitGeneral is handed that country along with him.
    SGeneralData* FreeGeneralHere(uint16_t number) {
        SGeneralData* g = NewGeneral(game, number);
        AddFreeGeneral(game, game.Country(0), g);
        return g;
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SGeneralData* ourRuler = nullptr;
    SGeneralData* theirRuler = nullptr;
    SGeneralData* governor = nullptr;
    SGeneralData* officerA = nullptr;
    SGeneralData* officerB = nullptr;
};

TEST_F(RecruitmentTest, FreeSleepersComeHomeOrLoseTheirMark) {
    // Our own sleeper returns with loyalty 100 and no secret.
    SGeneralData* ours = FreeGeneralHere(10);
    ours->flags |= GENERAL_FLAG_SLEEPER;
    // Influence 0 is ours, so his secret master and his new lord are the same.
    ours->sleeperFor = 0;
    RecruitGeneral(game, game.Country(0), ours, ourRuler);
    EXPECT_EQ(ours->loyalty, 100);
    EXPECT_EQ(ours->flags & GENERAL_FLAG_SLEEPER, 0);
    EXPECT_EQ(ours->influence, 0);
    EXPECT_TRUE(IsGeneralServingIn(ours, game.Country(0)));
    EXPECT_TRUE(HasGeneralActed(ours));
    EXPECT_EQ(ours->serviceYears, 1);

    // A sleeper whose master has died joins normally, without the mark.
    game.Influence(5)->ruler = nullptr;
    SGeneralData* orphan = FreeGeneralHere(11);
    orphan->flags |= GENERAL_FLAG_SLEEPER;
    orphan->sleeperFor = 5;
    orphan->compatibility = 60;  // distance 10 to our ruler: loyalty 100 - sqrt(10 x 20) - rand(5)
    RecruitGeneral(game, game.Country(0), orphan, ourRuler);
    EXPECT_EQ(orphan->flags & GENERAL_FLAG_SLEEPER, 0);
    EXPECT_EQ(orphan->sleeperFor, NO_INFLUENCE);
    // The root of 200 is 14 in whole numbers and rand(5) gives 0 to 4, so the loyalty runs from 86
    // down to 82.
    EXPECT_GE(orphan->loyalty, 82);
    EXPECT_LE(orphan->loyalty, 86);
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(RecruitmentTest, AnotherMastersSleeperStaysASleeperBelowNinetyFive) {
    // Farther from our ruler than from his master: he keeps his secret; his loyalty stays below 96.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // A fresh seed on each pass varies the draw, so the upper limit is tried against twenty of
        // them.
        game.SeedRulesRandom(seed);
        SGeneralData* spy = FreeGeneralHere(20);
        spy->flags |= GENERAL_FLAG_SLEEPER;
        spy->sleeperFor = 1;
        spy->compatibility = 90;
        // Equal values put the spy at distance 0 from his master, so our ruler cannot be the
        // nearer one.
        theirRuler->compatibility = 90;
        RecruitGeneral(game, game.Country(0), spy, ourRuler);
        EXPECT_NE(spy->flags & GENERAL_FLAG_SLEEPER, 0);
        EXPECT_EQ(spy->sleeperFor, 1);
        EXPECT_LE(spy->loyalty, 95);
        // The next pass makes general 20 anew, so he must first leave the list he now serves in.
        DetachGeneralFromCountry(game, game.Country(0), spy);
    }
}

TEST_F(RecruitmentTest, GovernorBringsHisCountryAndRefusingOfficersBecomeFree) {
    officerA->loyalty = 100;  // loyal officers never follow him
    officerB->loyalty = 100;
    // The two countries aim at each other. Once one influence owns both, neither plan can stand,
    // so both targets have to be cleared.
    game.Country(0)->warTarget = 1;
    game.Country(1)->countryFlags |= COUNTRY_FLAG_DELEGATED;
    game.Country(1)->warTarget = 0;
    game.Country(1)->countryByte30 = 35;
    RecruitGeneral(game, game.Country(1), governor, ourRuler);

    SCountryData* s = game.Country(1);
    EXPECT_EQ(s->owner, 0);
    EXPECT_EQ(s->governor, governor);
    // The governor is now the only one serving here, since both officers went to the free list.
    EXPECT_EQ(governor->next, nullptr);
    EXPECT_EQ(governor->influence, 0);
    EXPECT_TRUE(IsGeneralInList(s->freeGenerals, officerA));
    EXPECT_TRUE(IsGeneralInList(s->freeGenerals, officerB));
    EXPECT_EQ(officerA->influence, NO_INFLUENCE);
    EXPECT_EQ(s->countryFlags & COUNTRY_FLAG_DELEGATED, 0);
    EXPECT_EQ(s->warTarget, NO_COUNTRY);
    EXPECT_EQ(s->countryByte30, NO_COUNTRY);
    EXPECT_EQ(game.Country(0)->warTarget, NO_COUNTRY);  // our planned attack on it is off
    // We hold countries 0 and 1 now; they are left with country 35.
    EXPECT_EQ(CountCountriesOfInfluence(us), 2);
    EXPECT_EQ(CountCountriesOfInfluence(them), 1);
    EXPECT_TRUE(presenter.Has("redraw:1"));
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(RecruitmentTest, RefusingOfficerMovesToAnOwnNeighbourWhenThereIsOne) {
    // Country 5 (a neighbour of 1) belongs to them too.
    SGeneralData* keeper = AddServing(game, 6, them, game.Country(5));
    // With loyalty 100 neither officer follows the governor, as in the test before, but here
    // country 5 can take them in. They keep influence 1 and serve under its governor, who keeps
    // his post.
    officerA->loyalty = 100;
    officerB->loyalty = 100;
    RecruitGeneral(game, game.Country(1), governor, ourRuler);
    EXPECT_TRUE(IsGeneralServingIn(officerA, game.Country(5)));
    EXPECT_TRUE(IsGeneralServingIn(officerB, game.Country(5)));
    EXPECT_EQ(game.Country(5)->governor, keeper);
    EXPECT_EQ(officerA->influence, 1);
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(RecruitmentTest, OfficerMovesToTheCurrentCountry) {
    // An officer who is not the governor changes sides alone, and country 1 stays theirs. His post
    // as strategist has to be emptied, or their influence would go on pointing at a general who
    // serves us.
    them->strategist = officerA;
    RecruitGeneral(game, game.Country(1), officerA, ourRuler);
    EXPECT_TRUE(IsGeneralServingIn(officerA, game.Country(0)));
    EXPECT_EQ(officerA->influence, 0);
    EXPECT_EQ(them->strategist, nullptr);
    EXPECT_TRUE(HasGeneralActed(officerA));
    EXPECT_EQ(game.Country(1)->owner, 1);
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(RecruitmentTest, ARulerIsNeverRecruited) {
    // The call changes nothing: he still rules influence 1 and still serves in country 35.
    RecruitGeneral(game, game.Country(35), theirRuler, ourRuler);
    EXPECT_EQ(them->ruler, theirRuler);
    EXPECT_EQ(theirRuler->influence, 1);
    EXPECT_TRUE(IsGeneralServingIn(theirRuler, game.Country(35)));
}

TEST_F(RecruitmentTest, PickHiddenGeneralTakesEachHiddenGeneralForSomeDraw) {
    SCountryData* c = game.Country(0);
    // With nobody hidden the pick is null, so callers have to check for it.
    EXPECT_EQ(PickHiddenGeneral(game, c), nullptr);
    SGeneralData* hidden[3];
    for (uint16_t i = 0; i < 3; ++i) {
        hidden[i] = NewGeneral(game, static_cast<uint16_t>(30 + i));
        HideGeneral(game, c, hidden[i]);
    }
    bool seen[3] = {};
    // If the three are equally likely, 60 draws miss a given one with a chance of (2/3)^60, about
    // 3 in 100 billion.
    for (int draw = 0; draw < 60; ++draw) {
        SGeneralData* g = PickHiddenGeneral(game, c);
        for (int i = 0; i < 3; ++i)
            seen[i] = seen[i] || g == hidden[i];
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(RecruitmentTest, ComputerHireRecruitsTheFreeGeneralIntoTheServingList) {
    SGeneralData* free = FreeGeneralHere(40);
    free->compatibility = ourRuler->compatibility;
    SAiTurn turn;
    turn.next = ourRuler;
    AdvanceAiActor(game, turn);
    bool hired = false;
    for (int attempt = 0; attempt < 50 && !hired; ++attempt) {
        // One try need not end in a hire, so the ruler gets up to 50. Before each try his acted
        // flag is cleared and he is made the next actor again, or a ruler who had already acted
        // could not take another turn.
        ourRuler->flags &= static_cast<uint8_t>(~GENERAL_FLAG_ACTED);
        turn.next = ourRuler;
        AdvanceAiActor(game, turn);
        AiHireFreeGeneral(game, turn);
        hired = IsGeneralServingIn(free, game.Country(0));
    }
    ASSERT_TRUE(hired);
    EXPECT_EQ(free->influence, 0);
    EXPECT_TRUE(HasGeneralActed(free));
    EXPECT_GE(free->loyalty, 96);  // new-lord loyalty from 40 at distance 0
    EXPECT_EQ(CheckListConsistency(game), "");
}

}  // namespace
