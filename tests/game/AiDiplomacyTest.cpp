/*
 * Tests the diplomacy of computer rulers one decision at a time on a small synthetic campaign. The
 * fixture sets up two neighbouring realms, makes ours the current one and picks an acting officer;
 * a test then bends a few fields, calls a decision and reads the outcome from game.mission, the
 * influences and the lists of generals. Rolls come from a seeded generator, so tests either walk
 * through several seeds or accept both outcomes. An officer who has acted is used up, which is why
 * the loops clear flags and start the turn again.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AiDiplomacy.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kvtest;

// We (computer influence 0) rule country 1 with officers; influence 1 rules country 2, a neighbour of ours
// (1 -> 2 on the grid). Country 1 is the current country and our ruler governs it.
class AiDiplomacyTest : public ::testing::Test {
protected:
    // StartTurn comes last because it needs the officers and the current country, ruler and
    // influence in place.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ourRuler = NewGeneral(game, 0);
        us = NewInfluence(game, 0, ourRuler, Here());
        for (uint16_t i = 0; i < 3; ++i)
            officers.push_back(AddServing(game, static_cast<uint16_t>(1 + i), us, Here()));
        theirRuler = NewGeneral(game, 10);
        them = NewInfluence(game, 1, theirRuler, game.Country(2));
        AddServing(game, 11, them, game.Country(2));
        game.options.level = 1;
        game.turn.currentInfluence = us;
        game.turn.currentRuler = ourRuler;
        game.turn.currentCountry = Here();
        game.SeedRulesRandom(9);
        StartTurn();
    }
    SCountryData* Here() { return game.Country(1); }
    // Resets the turn record and puts the first officer forward. It leaves the officers' flags and
    // game.mission alone, so a test that repeats a decision clears those itself where it matters.
    void StartTurn() {
        turn = SAiTurn{};
        turn.next = officers[0];
        AdvanceAiActor(game, turn);
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SGeneralData* ourRuler = nullptr;
    SGeneralData* theirRuler = nullptr;
    std::vector<SGeneralData*> officers;
    SAiTurn turn;
};

TEST_F(AiDiplomacyTest, ARulerWithTwoCountriesNeverGivesUpHisRealm) {
    SCountryData* c = Here();
    c->peopleLoyalty = 10;
    c->gold = 50;
    for (SGeneralData* g : officers)
        g->soldiers = 0;
    ourRuler->soldiers = 0;
    // A strong neighbour: country 2's governor with 10,000 soldiers gives a defence of 142.
    theirRuler->soldiers = 10000;
    // One general in country 35 gives us a second country, and that alone must stop the ruler from
    // leaving, however hopeless the first one is.
    SGeneralData* outpost = AddServing(game, 20, us, game.Country(35));
    EXPECT_FALSE(AiConsiderWandering(game));
    EXPECT_EQ(c->owner, 0);

    // The general has to go and the ownership has to be reset, so that country 35 no longer counts
    // as ours.
    DetachGeneralFromCountry(game, game.Country(35), outpost);
    ResetCountryOwnership(game.Country(35));
    // Set so that the test can see the pact with us being cancelled on their side when we give up
    // the realm.
    them->jointFrontPartner = 0;
    ASSERT_TRUE(AiConsiderWandering(game));
    EXPECT_EQ(c->owner, NO_INFLUENCE);
    EXPECT_EQ(c->governor, nullptr);
    EXPECT_EQ(us->firstCountry, nullptr);
    // The wandering party starts out in the country it has just left. Its 50 gold travels in
    // influenceWord2, and influenceDword holds the rice.
    EXPECT_EQ(us->location, 1);
    EXPECT_EQ(us->influenceWord2, 50);
    EXPECT_EQ(us->influenceDword, 5000u);
    EXPECT_NE(us->flags & INFLUENCE_FLAG_GAVE_UP_COUNTRIES, 0);
    EXPECT_EQ(them->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(ourRuler->next, officers[0]);  // his serving list goes with him as his party
    EXPECT_TRUE(IsWanderingInfluence(us));
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(AiDiplomacyTest, AGiftIsNeverMoreThanAThousandGold) {
    // Each influence keeps its own record of an alliance, so both sides are set.
    us->SetAllied(1, true);
    them->SetAllied(0, true);
    them->hostility[0] = 100;
    them->strength = 10;
    us->strength = 10;
    int gifts = 0;
    // At 15 % about 9 of the 60 seeds should send a gift, so seeing none at all would be very
    // unlikely.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        game.SeedRulesRandom(seed);
        for (SGeneralData* g : officers)
            g->flags = 0;
        StartTurn();
        // Far more than the limit, so that the cap and not the treasury decides the amount.
        Here()->gold = 30000;
        game.Country(2)->gold = 0;
        if (AiSendGiftToAlly(game, turn) < 0)
            continue;
        ++gifts;
        const uint32_t taken = 30000u - Here()->gold;
        EXPECT_LE(taken, 1000u);
        EXPECT_EQ(game.mission.kind, ENVOY_GIFT);
        EXPECT_LE(game.mission.gold, 1000);
        EXPECT_GE(game.mission.gold, 100);
    }
    EXPECT_GT(gifts, 0);  // 15 % of the tries
}

TEST_F(AiDiplomacyTest, BuyingRiceFillsTheStockByItsFormula) {
    SCountryData* c = Here();
    c->trade |= COUNTRY_TRADE_MERCHANT_STAYS;
    ourRuler->virtue = 0;
    c->rice = 0;
    c->gold = 1000;
    c->ricePrice = 10;
    // a = 200 (few troops); stock 0; g = min(60 % of 1000 x 10 / 100 = 60, room, 200) = 60 hundreds.
    EXPECT_EQ(AiBuyRiceForTroops(game, turn), 0);
    EXPECT_EQ(c->rice, 6000);
    // The 60 % share is 600 gold, which bought the 60 hundreds above at 10 rice per gold piece;
    // 1000 - 600 = 400 remain.
    EXPECT_EQ(c->gold, 400);
    // g of a fifth of a or less buys nothing.
    c->gold = 60;
    StartTurn();
    // 60 % of 60 gold is 36, and 36 x 10 / 100 gives 3 hundreds, well under 40, the fifth of a =
    // 200. The first purchase passed with 60.
    EXPECT_EQ(AiBuyRiceForTroops(game, turn), -1);
}

// 79 misses the limit by one, the tie at 85 goes to the officer earlier in the list, and the
// ruler's 99 does not count because he is no candidate.
TEST_F(AiDiplomacyTest, StrategistIsTheCleverestOfAtLeastEighty) {
    officers[0]->intellect = 79;
    officers[1]->intellect = 85;
    officers[2]->intellect = 85;
    ourRuler->intellect = 99;
    ChooseAiStrategist(game);
    EXPECT_EQ(us->strategist, officers[1]);
    officers[1]->intellect = 70;
    officers[2]->intellect = 70;
    // Cleared by hand, so the last check shows that nobody new is appointed.
    us->strategist = nullptr;
    ChooseAiStrategist(game);
    EXPECT_EQ(us->strategist, nullptr);
}

TEST_F(AiDiplomacyTest, AnExposedSleeperIsAlwaysCaughtAndHisSoldiersStay) {
    SGeneralData* spy = officers[1];
    spy->flags |= GENERAL_FLAG_SLEEPER | GENERAL_FLAG_EXPOSED_SLEEPER;
    // He works for influence 1, which is why he turns up in country 2 once exposed.
    spy->sleeperFor = 1;
    spy->soldiers = 3000;
    officers[0]->soldiers = 9000;
    officers[2]->soldiers = 0;
    ourRuler->soldiers = 10000;
    ExposeSleepers(game, turn);
    EXPECT_FALSE(IsGeneralServingIn(spy, Here()));
    EXPECT_TRUE(IsGeneralServingIn(spy, game.Country(2)));  // home to his master
    // His 3000 soldiers are shared out up to 10,000 a head: the ruler is full already, the first
    // officer takes 1000 and the last one the other 2000.
    EXPECT_EQ(officers[0]->soldiers, 10000);
    EXPECT_EQ(officers[2]->soldiers, 2000);
    EXPECT_EQ(spy->soldiers, 0);
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(AiDiplomacyTest, EnemiesAreChosenAndForgotten) {
    us->SetAllied(1, true);
    them->SetAllied(0, true);
    us->hostility[1] = 90;  // above 85 at level 1
    game.Country(1)->warTarget = 2;
    UpdateAiEnemies(game);
    EXPECT_EQ(us->mainEnemy, 1);
    // Choosing influence 1 as main enemy also ends the alliance set above.
    EXPECT_FALSE(IsAlliedWith(game, us, them));
    us->hostility[1] = 29;  // below 30 at level 1
    UpdateAiEnemies(game);
    EXPECT_EQ(us->mainEnemy, NO_INFLUENCE);
    // The war target goes together with the forgotten enemy.
    EXPECT_EQ(game.Country(1)->warTarget, NO_COUNTRY);
}

TEST_F(AiDiplomacyTest, CourtingAStrongNeighbour) {
    for (SGeneralData* g : officers)
        g->soldiers = 0;
    ourRuler->soldiers = 100;
    theirRuler->soldiers = 7000;  // defence 100
    ChooseCourtedAlly(game);
    EXPECT_EQ(us->courtedAlly, 1);
    // Courting: a proposal or gift rides to their capital.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        game.SeedRulesRandom(seed);
        for (SGeneralData* g : officers)
            g->flags = 0;
        StartTurn();
        AiSeekAlly(game, turn);
        EXPECT_TRUE(game.mission.kind == ENVOY_ALLIANCE || game.mission.kind == ENVOY_GIFT);
        EXPECT_EQ(game.mission.targetCountry, game.Country(2));
        EXPECT_TRUE(HasGeneralActed(game.mission.envoy));
        // Once a proposal is accepted, another call would end the courtship instead of sending an
        // envoy, so the loop has to stop here.
        if (IsAlliedWith(game, us, them))
            break;
    }
    // An ally is no longer courted.
    us->SetAllied(1, true);
    them->SetAllied(0, true);
    StartTurn();
    AiSeekAlly(game, turn);
    EXPECT_EQ(us->courtedAlly, NO_INFLUENCE);
}

TEST_F(AiDiplomacyTest, ASleeperAgentGoesUndercoverAsAFreeGeneral) {
    // Brings the country to seven serving generals, the ruler included, so that six remain after
    // the agent has left.
    for (uint16_t i = 0; i < 3; ++i)
        officers.push_back(AddServing(game, static_cast<uint16_t>(4 + i), us, Here()));
    SGeneralData* agent = officers[0];
    agent->loyalty = 100;
    agent->intellect = agent->power = agent->charm = 60;
    agent->soldiers = 500;
    agent->serviceYears = 7;
    ourRuler->soldiers = 9800;  // the governor first, up to 10,000; the next takes the rest
    officers[1]->soldiers = 0;
    ASSERT_TRUE(AiSendSleeperAgent(game, turn, game.Country(2)));
    EXPECT_TRUE(IsGeneralInList(game.Country(2)->freeGenerals, agent));
    EXPECT_NE(agent->flags & GENERAL_FLAG_SLEEPER, 0);
    // Names the influence he secretly works for, ours being 0; his open allegiance is cleared, and
    // his years of service are kept aside.
    EXPECT_EQ(agent->sleeperFor, 0);
    EXPECT_EQ(agent->savedServiceYears, 7);
    EXPECT_EQ(agent->influence, NO_INFLUENCE);
    EXPECT_EQ(agent->soldiers, 0);
    EXPECT_EQ(ourRuler->soldiers, 10000);
    // Of the agent's 500 soldiers the governor takes 200 to reach 10,000, and the next officer
    // gets the other 300.
    EXPECT_EQ(officers[1]->soldiers, 300);
    EXPECT_EQ(CheckListConsistency(game), "");
    // Fewer than six serving generals send nobody.
    while (CountGeneralsInList(Here()->governor) >= 6)
        DetachGeneralFromCountry(game, Here(), LastGeneralInList(Here()->governor));
    EXPECT_FALSE(AiSendSleeperAgent(game, turn, game.Country(2)));
}

TEST_F(AiDiplomacyTest, DefenceStrengthWeighsReliability) {
    SCountryData* c = Here();
    ourRuler->soldiers = 7000;     // 100
    officers[0]->soldiers = 9000;  // reliable: + 100
    officers[0]->loyalty = 80;
    officers[0]->duty = 50;
    officers[1]->soldiers = 1500;  // unreliable (loyalty + duty below 105): - 10
    officers[1]->loyalty = 50;
    officers[1]->duty = 50;
    officers[2]->soldiers = 0;
    // 100 + 100 - 10.
    EXPECT_EQ(CalcDefenceStrength(game, c), 190u);
    officers[0]->busy = 0x40;  // a running stratagem countdown makes him unreliable too
    // An unreliable officer counts against the defence, at the rate seen above of 10 for 1500
    // soldiers. The 9000 now cost 60 instead of adding 100: 100 - 60 - 10 = 30.
    EXPECT_EQ(CalcDefenceStrength(game, c), 30u);
}

TEST_F(AiDiplomacyTest, ABesiegedCountryShortOfRiceGetsAThirdOfOurRice) {
    SCountryData* besieged = game.Country(0);
    AddServing(game, 20, us, besieged);
    besieged->attacker = 1;
    besieged->trade |= COUNTRY_TRADE_SHORT_OF_RICE;
    besieged->rice = 1000;
    besieged->gold = 50;
    Here()->rice = 90000;
    Here()->gold = 800;
    // Read before the call, so that the checks do not depend on who is acting afterwards.
    SGeneralData* envoy = game.actingGeneral;
    EXPECT_EQ(AiSendTransport(game, turn), 0);
    EXPECT_EQ(game.mission.kind, ENVOY_TRANSPORT);
    EXPECT_EQ(game.mission.envoy, envoy);
    EXPECT_TRUE(HasGeneralActed(envoy));
    // A third of 90,000 is 30,000, which leaves 60,000 here and raises the target from 1000 to
    // 31,000. No gold is sent along.
    EXPECT_EQ(Here()->rice, 60000);
    EXPECT_EQ(Here()->gold, 800);
    EXPECT_EQ(besieged->rice, 31000);  // a computer sender's transport is not stopped at its besieged target
    EXPECT_EQ(besieged->gold, 50);
}

TEST_F(AiDiplomacyTest, OurSleeperIsContactedOnce) {
    // He serves influence 1 openly while sleeperFor names us, so he is the one general we can
    // contact.
    SGeneralData* sleeper = AddServing(game, 21, them, game.Country(2));
    sleeper->flags |= GENERAL_FLAG_SLEEPER;
    sleeper->sleeperFor = 0;
    AiContactSleeper(game, turn);
    EXPECT_EQ(game.mission.kind, ENVOY_SLEEPER_CONTACT);
    EXPECT_EQ(game.mission.targetGeneral, sleeper);
    EXPECT_EQ(game.mission.targetCountry, game.Country(2));
    // The envoy may fail on the way, and the mark is checked only if he got through. The mission
    // is then wiped so that a null target proves that no second one was sent.
    if (game.mission.result <= ENVOY_PASSED_READ) {
        EXPECT_NE(sleeper->flags & GENERAL_FLAG_SLEEPER_CONTACTED, 0);
        game.mission = SEnvoyMission{};
        AiContactSleeper(game, turn);
        EXPECT_EQ(game.mission.targetGeneral, nullptr);  // nobody left to contact
    }
}

}  // namespace
