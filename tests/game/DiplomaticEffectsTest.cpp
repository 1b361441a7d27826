/*
 * Checks the rules that change the campaign once an envoy's mission has its outcome: alliances
 * made and broken, gifts, surrender, stratagems, recruiting, deliveries and joint fronts. The
 * fixture builds two influences facing each other and fills in the shared mission record. Each
 * test then adjusts a few starting values, calls one rule directly and reads the result back from
 * influences, countries, generals and the mission. Sounds and notices go to a recording presenter,
 * whose event list stands in for what a player would see. Where a rule rolls dice, the tests check
 * bounds instead of one exact value.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/CRecordingPresenter.h"
#include "game/DiplomaticEffects.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using namespace kvtest;

// We (influence 0) rule country 0; influence 1 rules country 2 with an officer. The mission faces them.
class DiplomaticEffectsTest : public ::testing::Test {
protected:
    // The campaign is emptied first, and each ruler exists before his influence and each influence
    // before its officers, since every step takes the pointers that the earlier ones returned.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter});
        ourRuler = NewGeneral(game, 0);
        us = NewInfluence(game, 0, ourRuler, game.Country(0));
        envoy = AddServing(game, 1, us, game.Country(0));
        theirRuler = NewGeneral(game, 2);
        them = NewInfluence(game, 1, theirRuler, game.Country(2));
        officer = AddServing(game, 3, them, game.Country(2));
        game.turn.currentInfluence = us;
        game.turn.currentRuler = ourRuler;
        game.turn.currentCountry = game.Country(0);
        // A fixed seed makes the rolls repeatable; a test that wants to cover more rolls seeds
        // again itself.
        game.SeedRulesRandom(5);
        game.mission = SEnvoyMission{};
        // The rules under test take their parties from this record and not from arguments, so it
        // is filled in here as if the envoy already stood in country 2. Kind, answer, cargo and
        // the third influence are left for the tests to set.
        game.mission.envoy = envoy;
        game.mission.targetCountry = game.Country(2);
        game.mission.targetInfluence = them;
        game.mission.facedInfluence = them;
        game.mission.countryAtHand = game.Country(2);
        game.mission.targetGeneral = officer;
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SGeneralData* ourRuler = nullptr;
    SGeneralData* envoy = nullptr;
    SGeneralData* theirRuler = nullptr;
    SGeneralData* officer = nullptr;
};

// Each side keeps its own hostility, indexed by the other's influence number, so both directions
// have to be checked. The main enemy (influence 1) and the war target (its country 2) both point
// at the new ally and must be forgotten with the grudges.
TEST_F(DiplomaticEffectsTest, AllianceLowersHostilityToZeroAndForgetsGrudges) {
    us->hostility[1] = 10;
    them->hostility[0] = 10;
    us->mainEnemy = 1;
    game.Country(0)->warTarget = 2;
    MakeAlliance(game);
    EXPECT_TRUE(us->IsAllied(1));
    EXPECT_TRUE(them->IsAllied(0));
    EXPECT_EQ(us->hostility[1], 0);
    EXPECT_EQ(them->hostility[0], 0);
    EXPECT_EQ(us->mainEnemy, NO_INFLUENCE);
    EXPECT_EQ(game.Country(0)->warTarget, NO_COUNTRY);
}

TEST_F(DiplomaticEffectsTest, BreakingAnAllianceEndsTheJointFrontAndTellsAHuman) {
    us->SetAllied(1, true);
    them->SetAllied(0, true);
    us->jointFrontPartner = 1;
    them->jointFrontPartner = 0;
    // Starting at 90 brings our side to the limit of 100, while their side keeps its set-up value
    // and ends at 70, so both the capped and the uncapped rise are covered.
    us->hostility[1] = 90;
    game.turn.humanFlags[1] = 1;
    BreakAlliance(game, us, them, true);
    EXPECT_FALSE(us->IsAllied(1));
    EXPECT_FALSE(them->IsAllied(0));
    EXPECT_EQ(us->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(them->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(us->hostility[1], 100);  // capped
    EXPECT_EQ(them->hostility[0], 70);
    EXPECT_TRUE(presenter.Has("se:10"));
    EXPECT_EQ(presenter.Count("notice:"), 1u);
    // Silently: no notice.
    presenter.events.clear();
    // Influence 1 is still flagged as human here, so what is checked is that passing false as the
    // last argument keeps the notice away.
    BreakAlliance(game, us, them, false);
    EXPECT_EQ(presenter.Count("notice:"), 0u);
}

// With no gold and an envoy without charm, the fall from 50 may reach 48 at the lowest, and both
// sides must end at the same value.
TEST_F(DiplomaticEffectsTest, GiftOfNothingLowersHostilityByAtMostTwo) {
    envoy->charm = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        game.SeedRulesRandom(seed);
        // Both values are put back for each seed, or the falls would add up over the twenty gifts
        // and break the lower bound.
        us->hostility[1] = 50;
        them->hostility[0] = 50;
        game.mission.gold = 0;
        ApplyGift(game);
        EXPECT_GE(them->hostility[0], 48);
        EXPECT_EQ(us->hostility[1], them->hostility[0]);
    }
    // A large gift goes to the capital, capped at 30,000.
    game.Country(2)->gold = 29500;
    // 29,500 + 1,000 would be 30,500, so the country's store has to stop at 30,000.
    game.mission.gold = 1000;
    ApplyGift(game);
    EXPECT_EQ(game.Country(2)->gold, 30000);
}

TEST_F(DiplomaticEffectsTest, SurrenderHandsTheCapitalOverWithItsGenerals) {
    // A sleeper of theirs in an ownerless country is freed there; one in our country just loses his marks.
    SGeneralData* sleeperHere = AddServing(game, 4, us, game.Country(0));
    // He serves us in country 0 but is marked as working for influence 1. Once that influence is
    // gone the mark has no master, so both the flag and the number must be cleared while he stays
    // where he is.
    sleeperHere->flags |= GENERAL_FLAG_SLEEPER;
    sleeperHere->sleeperFor = 1;
    game.mission.thirdInfluence = them;
    // Country 2 aims at our country 0. After the surrender both belong to us, so the target has to
    // be dropped.
    game.Country(2)->warTarget = 0;
    // Nine years under the old ruler must not carry over: service under the new one starts again
    // at 1.
    officer->serviceYears = 9;
    // Taken before the call, because the surrender must lower the number of present influences by
    // exactly one.
    const uint8_t present = game.calendar.presentInfluences;
    AnnexSurrenderedInfluence(game);
    EXPECT_EQ(them->ruler, nullptr);
    EXPECT_EQ(them->firstCountry, nullptr);
    EXPECT_EQ(game.Country(2)->owner, 0);
    EXPECT_EQ(game.Country(2)->warTarget, NO_COUNTRY);
    EXPECT_EQ(officer->influence, 0);
    EXPECT_EQ(officer->serviceYears, 1);
    EXPECT_EQ(theirRuler->influence, 0);
    EXPECT_EQ(sleeperHere->flags & GENERAL_FLAG_SLEEPER, 0);
    EXPECT_EQ(sleeperHere->sleeperFor, NO_INFLUENCE);
    EXPECT_EQ(game.calendar.presentInfluences, present - 1);
    // Our own country 0 and the annexed country 2.
    EXPECT_EQ(CountCountriesOfInfluence(us), 2);
}

// An influence that surrenders has no ruler left to lead the help it sent elsewhere: like every other end of
// an influence, it leaves the battles carried over in other countries.
TEST_F(DiplomaticEffectsTest, ASurrenderedInfluenceLeavesTheBattlesItHelpedIn) {
    // Country 4 of a third influence is besieged by us; theirs help the defender, one unit on the field and
    // one still on its way.
    SInfluenceData* third = NewInfluence(game, 2, NewGeneral(game, 5), game.Country(4));
    SCountryData* besieged = game.Country(4);
    besieged->attacker = 0;
    // Returns two generals of theirs: the one already on the field and the one still coming. Both
    // must be released, although they are held in different places of the carried battle.
    const auto [onField, coming] = HelpDefenderInCarriedBattle(game, besieged, them, game.Country(2), 7);
    SCarriedBattleData* carried = game.CarriedBattle(4);
    // The attacker's side is filled in by hand so that the checks below can tell that only the
    // ally's side is emptied, and the defender's and attacker's stay.
    carried->sides[BATTLE_SIDE_ATTACKER] = {us, game.Country(0), ourRuler, nullptr, 0};
    game.mission.thirdInfluence = them;
    AnnexSurrenderedInfluence(game);
    ASSERT_EQ(them->ruler, nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER_ALLY].influence, nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER_ALLY].units, nullptr);
    EXPECT_EQ(carried->supplies.allyUnits[0], nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER].influence, third);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_ATTACKER].influence, us);
    // The helpers do not go over to us with the surrendered country; they become free generals in
    // the besieged country where the battle is.
    for (SGeneralData* g : {onField, coming}) {
        EXPECT_EQ(g->status, GENERAL_STATUS_FREE);
        EXPECT_EQ(g->influence, NO_INFLUENCE);
        EXPECT_TRUE(IsGeneralInList(besieged->freeGenerals, g));
    }
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
}

// The target's hostility toward influence 4 goes from 70 to the full 100 and that influence
// becomes its main enemy. Its old war target, our country 0, is dropped so that it no longer
// marches against us.
TEST_F(DiplomaticEffectsTest, TigerTurnsTheTargetAgainstTheThird) {
    game.mission.thirdInfluence = game.Influence(4);
    them->hostility[4] = 70;
    game.Country(2)->warTarget = 0;
    ApplyTigerStratagem(game);
    EXPECT_EQ(them->hostility[4], 100);
    EXPECT_EQ(them->mainEnemy, 4);
    EXPECT_EQ(game.Country(2)->warTarget, NO_COUNTRY);
}

TEST_F(DiplomaticEffectsTest, StratagemsOnArrival) {
    game.turn.humanFlags[1] = 1;
    // One row per stratagem: the mission's kind and answer, the bounds of the officer's loyalty
    // loss and the state expected of the stirred flag. Answer 0 means that the stratagem works;
    // the last row fails and so costs no loyalty.
    struct Case {
        uint8_t kind;
        uint8_t answer;
        int minLoss;
        int maxLoss;
        uint8_t flags;
    };
    const Case cases[] = {
        {ENVOY_TIGER_WOLF, 0, 5, 20, GENERAL_FLAG_STIRRED},
        {ENVOY_SOW_DISCORD, 0, 3, 10, 0},
        {ENVOY_FORGED_LETTER, 0, 3, 10, 0},
        {ENVOY_TIGER_WOLF, 1, 0, 0, 0},
    };
    // Everything a row can change is reset first. From loyalty 80, the first row must leave
    // between 60 and 75.
    for (const Case& k : cases) {
        officer->loyalty = 80;
        officer->flags = 0;
        them->hostility[0] = 50;
        presenter.events.clear();
        game.mission.kind = k.kind;
        game.mission.answer = k.answer;
        EXPECT_TRUE(ResolveStratagemAtTarget(game));
        EXPECT_GE(80 - officer->loyalty, k.minLoss) << int(k.kind);
        EXPECT_LE(80 - officer->loyalty, k.maxLoss) << int(k.kind);
        EXPECT_EQ(officer->flags & GENERAL_FLAG_STIRRED, k.flags);
        // A stratagem that fails is held against us: their hostility goes from 50 to 55.
        if (k.answer != 0) {
            EXPECT_EQ(them->hostility[0], 55);
        }
        // A forged letter that works always tells the human target.
        if (k.kind == ENVOY_FORGED_LETTER) {
            EXPECT_EQ(presenter.Count("notice:"), 1u);
        }
    }
    game.mission.kind = ENVOY_SOW_DISCORD;
    game.mission.answer = 0;
    ResolveStratagemAtTarget(game);
    // The count sits in the upper four bits of busy, hence the shift.
    EXPECT_EQ(officer->busy >> 4, 4);
    // The return value tells whether the kind was handled here; an alliance proposal is not a
    // stratagem and gives false.
    game.mission.kind = ENVOY_ALLIANCE;
    EXPECT_FALSE(ResolveStratagemAtTarget(game));
}

// The two calls work on the same officer in turn: success marks him as contacted, and the failure
// after it makes him forget whom he works for.
TEST_F(DiplomaticEffectsTest, SleeperContactMarksOrForgetsTheSleeper) {
    officer->flags |= GENERAL_FLAG_SLEEPER;
    officer->sleeperFor = 0;
    game.mission.kind = ENVOY_SLEEPER_CONTACT;
    game.mission.answer = 0;
    ResolveStratagemAtTarget(game);
    EXPECT_NE(officer->flags & GENERAL_FLAG_SLEEPER_CONTACTED, 0);
    game.mission.answer = 1;
    ResolveStratagemAtTarget(game);
    EXPECT_EQ(officer->sleeperFor, NO_INFLUENCE);
}

TEST_F(DiplomaticEffectsTest, AcceptedRecruitLetterBringsTheGeneralOver) {
    game.mission.kind = ENVOY_RECRUIT;
    game.mission.answer = 0;
    them->hostility[0] = 50;
    ResolveStratagemAtTarget(game);
    EXPECT_TRUE(IsGeneralServingIn(officer, game.Country(0)));
    EXPECT_EQ(officer->influence, 0);
    // Their hostility rises by 5 even though the recruiting succeeded, since they lost a general
    // by it.
    EXPECT_EQ(them->hostility[0], 55);
    EXPECT_EQ(CheckListConsistency(game), "");
}

TEST_F(DiplomaticEffectsTest, TransportIsDelivered) {
    game.mission.kind = ENVOY_TRANSPORT;
    game.mission.gold = 300;
    game.mission.rice = 4000;
    // Starts at the failing answer to show that the delivery sets it to 0 itself. The cargo is
    // added to the stores: 100 + 300 gold and 1,000 + 4,000 rice.
    game.mission.answer = 1;
    game.Country(2)->gold = 100;
    game.Country(2)->rice = 1000;
    ResolveStratagemAtTarget(game);
    EXPECT_EQ(game.Country(2)->gold, 400);
    EXPECT_EQ(game.Country(2)->rice, 5000);
    EXPECT_EQ(game.mission.answer, 0);
}

// Only fronts whose partner is the given influence end; ours is with influence 1 and must survive.
TEST_F(DiplomaticEffectsTest, CancelJointFrontsOnAnInfluence) {
    them->jointFrontPartner = 4;
    us->jointFrontPartner = 1;
    CancelJointFrontsOn(game, 4);
    EXPECT_EQ(them->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(us->jointFrontPartner, 1);
}

}  // namespace
