/*
 * Plays envoy missions from the choice of route through the stops on the way to the arrival, the
 * answer and the capture of an envoy. Headless ports replace drawing, waiting and the player: the
 * presenter records rides and notices, the pump adds up the waiting time, and the decisions port
 * answers prompts with functions that a test installs. The steps hand their state on through the
 * mission record, so a test that starts at a later step first fills in what the earlier ones would
 * have left there. Rolls are covered by running many seeds, with inputs chosen so that the outcome
 * is certain or falls within known bounds.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/CHeadlessDecisions.h"
#include "game/CHeadlessFramePump.h"
#include "game/CRecordingPresenter.h"
#include "game/DiplomaticEffects.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace kvtest;

// We (influence 0) rule country 0 and send our officer; influence 1 rules country 2, two legs away through
// the ownerless country 1 (0 -> 1 -> 2 on the grid). Influence 2 may take country 1 to stop envoys there.
class EnvoyMissionTest : public ::testing::Test {
protected:
    // Also called by tests inside their seed loops to get a new campaign, so it must build
    // everything from the start. Human flags, extra influences and changed abilities have to be
    // set again after such a call, but functions installed in the decisions port stay.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.pump = &pump, .presenter = &presenter, .decisions = &decisions});
        ourRuler = NewGeneral(game, 0);
        us = NewInfluence(game, 0, ourRuler, game.Country(0));
        envoy = AddServing(game, 1, us, game.Country(0));
        theirRuler = NewGeneral(game, 2);
        them = NewInfluence(game, 1, theirRuler, game.Country(2));
        theirOfficer = AddServing(game, 3, them, game.Country(2));
        game.turn.currentInfluence = us;
        game.turn.currentRuler = ourRuler;
        game.turn.currentCountry = game.Country(0);
        // The level enters the raid chance of transports as 10 points per level, which the numbers
        // in the chance test rely on.
        game.options.level = 1;
        game.SeedRulesRandom(11);
    }

    // Clears the whole record, so answer and cargo must be set after this call. It does not set
    // the faced influence or the country at hand; tests that call the capture or the rolls
    // directly set what those need.
    void Mission(uint8_t kind, SCountryData* target) {
        game.mission = SEnvoyMission{};
        game.mission.kind = kind;
        game.mission.envoy = envoy;
        game.mission.targetCountry = target;
        game.mission.targetInfluence = game.OwnerOf(target);
    }
    // Influence 2 (a ruler of its own far away) holds country 1.
    SInfluenceData* ThirdHoldsCountryOne() {
        // Uses generals 4 and 5 and country 35, so a test that adds its own must pick other
        // numbers. Its ruler sits in country 35, and only an officer stands on the envoy's way.
        SInfluenceData* third = NewInfluence(game, 2, NewGeneral(game, 4), game.Country(35));
        AddServing(game, 5, third, game.Country(1));
        return third;
    }
    // A human influence has its stops, letters and prisoners decided by the functions in the
    // decisions port; for the others the computer rules decide.
    void MakeHuman(uint8_t influence) { game.turn.humanFlags[influence] = 1; }

    CRunningGame game;
    CHeadlessFramePump pump;
    CRecordingPresenter presenter;
    CHeadlessDecisions decisions;
    // Assigned again by each SetUp, so a loop that rebuilds the campaign must read them after that
    // call.
    SInfluenceData* us = nullptr;
    SInfluenceData* them = nullptr;
    SGeneralData* ourRuler = nullptr;
    SGeneralData* envoy = nullptr;
    SGeneralData* theirRuler = nullptr;
    SGeneralData* theirOfficer = nullptr;
};

TEST_F(EnvoyMissionTest, DistancesCountGridStepsAndTheRouteWalksDownThem) {
    uint8_t grid[COUNTRY_GRID_CELLS];
    ComputeCountryDistances(nullptr, game.Country(0), false, grid);
    // Reads the grid by reference, so it gives the distances of whichever computation ran last.
    auto distance = [&](uint8_t country) {
        const SCountryData* c = game.Country(country);
        return grid[c->gridRow * COUNTRY_GRID_COLUMNS + c->gridColumn];
    };
    EXPECT_EQ(distance(0), 0);
    EXPECT_EQ(distance(1), 1);
    EXPECT_EQ(distance(2), 2);
    EXPECT_EQ(distance(5), 2);
    EXPECT_EQ(distance(35), 10);
    EXPECT_EQ(grid[0], GRID_UNVISITED);  // sea

    // Stopping at the start leaves the start cell unvisited.
    ComputeCountryDistances(game.Country(35), game.Country(0), true, grid);
    // Distances are counted from the second country, 0; the first one, 35, is where the search
    // stops, and its own cell keeps the unvisited mark.
    EXPECT_EQ(distance(35), GRID_UNVISITED);

    for (uint32_t seed = 1; seed <= 10; ++seed) {
        game.SeedRulesRandom(seed);
        uint8_t route[ENVOY_ROUTE_SIZE];
        // The count includes both ends: ten steps from country 0 to country 35 give eleven
        // entries, with the start at index 0 and the target at index 10.
        const int count = FindEnvoyRoute(game, game.Country(0), game.Country(35), route);
        ASSERT_EQ(count, 11) << seed;
        EXPECT_EQ(route[0], 0);
        EXPECT_EQ(route[10], 35);
        // Measured from the target this time, so a shortest route falls by exactly one at each
        // step, from 10 down to 0, whichever way the seed made it take.
        ComputeCountryDistances(nullptr, game.Country(35), false, grid);
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(distance(route[i]) + 1, distance(route[i - 1])) << seed << " step " << i;
    }
    uint8_t route[ENVOY_ROUTE_SIZE];
    ASSERT_EQ(FindEnvoyRoute(game, game.Country(0), game.Country(1), route), 2);
}

TEST_F(EnvoyMissionTest, ANeighbourIsOneLegThereAndOneBack) {
    SGeneralData* ruler = NewGeneral(game, 6);
    NewInfluence(game, 3, ruler, game.Country(1));
    game.options.horseSpeed = 1;
    Mission(ENVOY_ALLIANCE, game.Country(1));
    // A refusal, so no alliance comes into it and only the two rides are looked at. Each takes 166
    // milliseconds, which makes the 332 waited in all.
    game.mission.answer = 1;
    SendEnvoyMission(game);
    EXPECT_EQ(presenter.Count("horse:"), 2u);
    EXPECT_TRUE(presenter.Has("horse:0>1:first:166"));
    EXPECT_TRUE(presenter.Has("horse:1>0:first:166"));
    EXPECT_EQ(pump.WaitedMilliseconds(), 332u);

    // Horse speed 0: no ride is drawn and no frame is pumped, but the rolls still happen.
    presenter.events.clear();
    game.options.horseSpeed = 0;
    // The pump goes on counting from the first mission, so the check compares with the number
    // reached here and not with zero.
    const uint64_t pumps = pump.PumpCount();
    const uint32_t before = CRandom15(game.rulesRandom).Next();
    Mission(ENVOY_ALLIANCE, game.Country(1));
    game.mission.answer = 1;
    SendEnvoyMission(game);
    EXPECT_EQ(presenter.Count("horse:"), 0u);
    EXPECT_EQ(pump.PumpCount(), pumps);
    EXPECT_NE(CRandom15(game.rulesRandom).Next(), before);
}

TEST_F(EnvoyMissionTest, StopTableOfTheRulesThatNeverStop) {
    SInfluenceData* third = ThirdHoldsCountryOne();
    AddServing(game, 7, them, game.Country(5));
    // The country is the one where the stop is asked about, which need not be the mission's
    // target. The function makes the one change that rules a stop out.
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t country;
        std::function<void()> setUp;
    };
    // The functions reach the fixture's pointers when they are called and not when the table is
    // built, so they work on the campaign rebuilt for each seed.
    const Case cases[] = {
        {"a safe-conduct envoy", ENVOY_TIGER_WOLF, 1, [&] { envoy->flags |= GENERAL_FLAG_SAFE_CONDUCT; }},
        {"a proposal in the target's own country", ENVOY_ALLIANCE, 5, [] {}},
        {"a stratagem target with one serving general", ENVOY_SOW_DISCORD, 2,
         [&] { DetachGeneralFromCountry(game, game.Country(2), theirOfficer); }},
        {"a letter in an ownerless country", ENVOY_GIFT, 3, [] {}},
        {"a letter in our own country", ENVOY_ALLIANCE, 0, [] {}},
        {"a transport at its target in our country", ENVOY_TRANSPORT, 0, [] {}},
        {"a country under attack that is not the target", ENVOY_TRANSPORT, 1,
         [&] { game.Country(1)->attacker = 0; }},
        {"a besieged target of a computer sender", ENVOY_ALLIANCE, 2, [&] { game.Country(2)->attacker = 2; }},
    };
    for (const Case& k : cases) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            // Rebuilt for each seed because the rows change flags, attackers and serving lists,
            // and one row must not protect the envoy of the next.
            SetUp();
            third = ThirdHoldsCountryOne();
            AddServing(game, 7, them, game.Country(5));
            // Disloyal people, full hostility and a huge cargo push the chances of a stop up, so
            // that thirty seeds without one can be put down to the rule in the row.
            game.Country(1)->peopleLoyalty = 0;
            third->hostility[0] = 100;
            game.SeedRulesRandom(seed);
            // Only the row for a transport at its target in our country aims at country 0; all the
            // others are on their way to country 2.
            Mission(k.kind, k.kind == ENVOY_TRANSPORT && k.country == 0 ? game.Country(0) : game.Country(2));
            game.mission.gold = 30000;
            game.mission.rice = 3000000;
            // Must come after the rebuild and the new mission, which would undo it.
            k.setUp();
            EXPECT_FALSE(IsEnvoyStoppedIn(game, game.Country(k.country))) << k.what << " seed " << seed;
        }
    }
}

TEST_F(EnvoyMissionTest, ChancesReachTheirInputs) {
    ThirdHoldsCountryOne();
    Mission(ENVOY_TRANSPORT, game.Country(2));
    envoy->intellect = 0;
    // The rice counts as the root of its 500s: 50,000 / 500 = 100, and the root of that is 10. The
    // gold counts as its own root.
    game.mission.rice = 500 * 100;  // isqrt 10
    game.mission.gold = 400;        // isqrt 20
    // b = 10 + 20 + 10 x level 1 = 40; minus (v + intellect) / 2.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        game.SeedRulesRandom(seed);
        // With v = 20 and intellect 0 the chance is 40 - 20 / 2 = 30 before the roll, and the
        // bounds leave 0 to 4 for the roll itself.
        const int32_t chance = CalcTransportRaidChance(game, 20);
        EXPECT_GE(chance, 30);
        EXPECT_LE(chance, 34);
        EXPECT_LE(CalcTransportRaidChance(game, 200), 4);  // the subtraction floors at 0
    }
    // A heavily laden transport through a foreign country that hates us is always raided at high level:
    // b saturates at 255 instead of wrapping around.
    game.options.level = 3;
    // The root of 3,000,000 / 500 is 77, that of 30,000 is 173, and level 3 adds 30: 280 in all,
    // which would wrap around to 24 in a byte.
    game.mission.rice = 3000000;
    game.mission.gold = 30000;
    game.Influence(2)->hostility[0] = 100;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        game.SeedRulesRandom(seed);
        EXPECT_TRUE(IsEnvoyStoppedIn(game, game.Country(1))) << seed;
    }
}

TEST_F(EnvoyMissionTest, ScriptedMessengerAnswersGiveTheirResults) {
    SInfluenceData* third = ThirdHoldsCountryOne();
    MakeHuman(2);
    // Being caught has a range because the capture rolls its own outcome; the comparison relies on
    // the order of the result values from escaped to killed.
    struct Case {
        EMessengerAnswer answer;
        uint8_t minResult;
        uint8_t maxResult;
    };
    const Case cases[] = {
        {MESSENGER_PASS, ENVOY_PASSED, ENVOY_PASSED},
        {MESSENGER_READ_AND_PASS, ENVOY_PASSED_READ, ENVOY_PASSED_READ},
        {MESSENGER_TAKE_LETTER, ENVOY_TURNED_BACK, ENVOY_TURNED_BACK},
        {MESSENGER_CATCH, ENVOY_ESCAPED, ENVOY_KILLED},
    };
    for (const Case& k : cases) {
        Mission(ENVOY_ALLIANCE, game.Country(2));
        third->hostility[0] = 50;
        int asked = 0;
        // The function refers to variables of this pass, so each pass has to install its own
        // before the stop is handled.
        decisions.messenger = [&](const SEnvoyMission& m) {
            ++asked;
            EXPECT_EQ(m.facedInfluence, third);
            EXPECT_EQ(m.countryAtHand, game.Country(1));
            return k.answer;
        };
        HandleEnvoyStop(game, game.Country(1));
        EXPECT_EQ(asked, 1);
        EXPECT_GE(game.mission.result, k.minResult) << int(k.answer);
        EXPECT_LE(game.mission.result, k.maxResult) << int(k.answer);
        // The influence that stopped the envoy is recorded even when it lets him pass.
        EXPECT_EQ(game.mission.stopInfluence, third);
        if (k.answer == MESSENGER_TAKE_LETTER) {
            EXPECT_EQ(us->hostility[2], 55);
        }
    }
}

TEST_F(EnvoyMissionTest, ScriptedTransportAnswersMoveTheCargo) {
    SInfluenceData* third = ThirdHoldsCountryOne();
    MakeHuman(2);
    SCountryData* stop = game.Country(1);
    struct Case {
        ETransportAnswer answer;
        uint8_t result;
        bool robbed;
    };
    for (const Case& k : {Case{TRANSPORT_ROB, ENVOY_TURNED_BACK, true}, Case{TRANSPORT_PASS, ENVOY_PASSED, false}}) {
        Mission(ENVOY_TRANSPORT, game.Country(2));
        game.mission.gold = 500;
        game.mission.rice = 7000;
        // The stores and the hostility are put back for each answer, since the robbery comes first
        // and would otherwise show in the passing case.
        stop->gold = 100;
        stop->rice = 1000;
        us->hostility[2] = 50;
        decisions.transport = [&](const SEnvoyMission&) { return k.answer; };
        HandleEnvoyStop(game, stop);
        EXPECT_EQ(game.mission.result, k.result);
        // A robbed cargo goes whole into the country where the stop was: 100 + 500 gold and 1,000
        // + 7,000 rice. Robbing raises our hostility by 5, while letting the transport pass lowers
        // it by 3.
        EXPECT_EQ(stop->gold, k.robbed ? 600 : 100);
        EXPECT_EQ(stop->rice, k.robbed ? 8000 : 1000);
        EXPECT_EQ(us->hostility[2], k.robbed ? 55 : 47);
    }
    (void)third;
}

TEST_F(EnvoyMissionTest, ScriptedLetterAnswersRunTheReplyHandlers) {
    MakeHuman(1);
    them->hostility[0] = 10;
    us->hostility[1] = 10;
    // Accept: the alliance is made.
    Mission(ENVOY_ALLIANCE, game.Country(2));
    game.mission.answer = 1;  // a human's answer stands over the pre-rolled one
    decisions.letter = [](const SEnvoyMission&) { return LETTER_ACCEPT; };
    ResolveEnvoyArrival(game);
    EXPECT_EQ(game.mission.answer, 0);
    EXPECT_TRUE(IsAlliedWith(game, us, them));
    EXPECT_TRUE(IsAlliedWith(game, them, us));
    EXPECT_EQ(them->hostility[0], 0);
    // Refuse a tiger: hostility + 10 from an ally.
    Mission(ENVOY_TIGER, game.Country(2));
    // The alliance made above still stands and left their hostility at 0, so the refusal's rise
    // shows as exactly 10.
    decisions.letter = [](const SEnvoyMission&) { return LETTER_REFUSE; };
    ResolveEnvoyArrival(game);
    EXPECT_EQ(game.mission.answer, 1);
    EXPECT_EQ(them->hostility[0], 10);
    // Catch a gift's envoy: whatever the outcome, a captured gift stays with the target.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // A new campaign for each seed, because the envoy may have died in the last one; the human
        // flag has to be set again after it.
        SetUp();
        MakeHuman(1);
        game.SeedRulesRandom(seed);
        envoy->intellect = envoy->power = 0;
        Mission(ENVOY_GIFT, game.Country(2));
        game.mission.gold = 700;
        game.Country(2)->gold = 0;
        decisions.letter = [](const SEnvoyMission&) { return LETTER_CATCH; };
        decisions.prisoner = [](const SEnvoyMission&) { return PRISONER_KILL; };
        ResolveEnvoyArrival(game);
        // Answers from 3 up mean that the envoy was seized, and from 5 up that he is dead. The
        // gift and his removal from our country are checked only for the dead.
        EXPECT_GE(game.mission.answer, 3);
        if (game.mission.answer >= 5) {
            EXPECT_EQ(game.Country(2)->gold, 700);
            EXPECT_EQ(envoy->status, GENERAL_STATUS_DEAD);
            EXPECT_FALSE(IsGeneralServingIn(envoy, game.Country(0)));
        }
        EXPECT_EQ(CheckListConsistency(game), "");
    }
}

TEST_F(EnvoyMissionTest, PrisonerAnswersAndComputerFates) {
    int kills = 0;
    int joins = 0;
    int escapes = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SetUp();
        game.SeedRulesRandom(seed);
        // Odd seeds leave the captor to the computer rules and even ones to the scripted answer.
        // Both must end in an escape or in the envoy joining the captor.
        const bool human = seed % 2 == 0;
        if (human)
            MakeHuman(1);
        // Only the charm keeps its 90, as the next lines take the other two back to 0. It is
        // enough for a computer captor to want him, while the zeros keep his chance of escape low
        // enough for both outcomes to turn up.
        envoy->intellect = envoy->power = envoy->charm = 90;  // a computer captor employs him
        envoy->intellect = 0;
        envoy->power = 0;  // escape chance 40
        Mission(ENVOY_SOW_DISCORD, game.Country(2));
        // The capture is called without a ride, so the captor and the place are filled in by hand.
        game.mission.facedInfluence = them;
        game.mission.countryAtHand = game.Country(2);
        decisions.prisoner = [](const SEnvoyMission&) { return PRISONER_EMPLOY_OR_RELEASE; };
        const uint8_t outcome = CaptureEnvoy(game);
        if (outcome == CAPTURE_ESCAPED) {
            ++escapes;
            // An escaped envoy is still on our country's serving list.
            EXPECT_TRUE(IsGeneralServingIn(envoy, game.Country(0)));
            continue;
        }
        ASSERT_EQ(outcome, CAPTURE_JOINED) << seed;
        ++joins;
        EXPECT_TRUE(IsGeneralServingIn(envoy, game.Country(2)));
        EXPECT_EQ(envoy->influence, 1);
        EXPECT_EQ(CheckListConsistency(game), "");
    }
    // Without these counts the loop could pass while one of its two branches never ran.
    EXPECT_GT(escapes, 0);
    EXPECT_GT(joins, 0);
    // A computer captor always kills a ruler-envoy who does not escape.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SetUp();
        game.SeedRulesRandom(seed);
        // Influence 1 is not flagged as human after this rebuild, so the computer rules decide,
        // whatever prisoner function is still installed from above.
        ourRuler->intellect = ourRuler->power = 0;
        SInfluenceData* ally = them;
        // Alliances are kept on both sides, so both flags must be set for the pair to count as
        // allied.
        us->SetAllied(1, true);
        them->SetAllied(0, true);
        them->trust = 60;
        Mission(ENVOY_ALLIANCE, game.Country(2));
        // Replaces the officer whom the mission helper puts in, so that the ruler himself is the
        // one caught.
        game.mission.envoy = ourRuler;
        game.mission.facedInfluence = ally;
        game.mission.countryAtHand = game.Country(2);
        const uint8_t outcome = CaptureEnvoy(game);
        EXPECT_TRUE(outcome == CAPTURE_ESCAPED || outcome == CAPTURE_KILLED) << seed;
        EXPECT_FALSE(IsAlliedWith(game, us, them));  // a captured ruler ends the alliance silently
        if (outcome == CAPTURE_KILLED) {
            ++kills;
            // Killing the ruler of an ally takes 30 of the captor's trust, from 60 to 30.
            EXPECT_EQ(them->trust, 60 - 5 - 25);
            EXPECT_EQ(ourRuler->status, GENERAL_STATUS_DEAD);
        }
    }
    EXPECT_GT(kills, 0);
}

// The envoy has no intellect or power to help him, so the safe conduct alone must carry all twenty
// escapes. It is set once before the loop, so an escape must not use it up.
TEST_F(EnvoyMissionTest, SafeConductAlwaysEscapes) {
    envoy->flags |= GENERAL_FLAG_SAFE_CONDUCT;
    envoy->intellect = envoy->power = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        game.SeedRulesRandom(seed);
        Mission(ENVOY_SOW_DISCORD, game.Country(2));
        game.mission.facedInfluence = them;
        EXPECT_EQ(CaptureEnvoy(game), CAPTURE_ESCAPED);
    }
}

// In an all-computer game the computer rules decide every stop and letter, and the prompts are shown only
// to be watched: each one comes up, and whatever it answers, the missions end as the rules decided.
TEST_F(EnvoyMissionTest, AnAllComputerGameShowsThePromptsForWatchingOnly) {
    ThirdHoldsCountryOne();
    int messengers = 0;
    int letters = 0;
    // Three entries for each seed and run: the result after the stop, the result after the arrival
    // and whether the two are allied.
    std::vector<uint8_t> results[2];
    for (int run = 0; run < 2; ++run) {
        // The two runs use the same seeds but opposite answers, so an answer that reached the
        // rules would make the two lists differ.
        const bool catchAll = run == 0;
        decisions.messenger = [&, catchAll](const SEnvoyMission&) {
            ++messengers;
            return catchAll ? MESSENGER_CATCH : MESSENGER_PASS;
        };
        decisions.letter = [&, catchAll](const SEnvoyMission&) {
            ++letters;
            return catchAll ? LETTER_CATCH : LETTER_ACCEPT;
        };
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            game.SeedRulesRandom(seed);
            Mission(ENVOY_ALLIANCE, game.Country(2));
            HandleEnvoyStop(game, game.Country(1));
            results[run].push_back(game.mission.result);
            // Called whatever the stop gave, so that the letter prompt comes up as well.
            ResolveEnvoyArrival(game);
            results[run].push_back(game.mission.result);
            results[run].push_back(IsAlliedWith(game, us, them) ? 1 : 0);
        }
    }
    EXPECT_EQ(results[0], results[1]) << "the prompts' answers changed what the rules decided";
    EXPECT_GT(messengers, 0) << "the messenger stopped in country 1";
    EXPECT_GT(letters, 0) << "the letter at the arrivals";
}

// No ruler is flagged as human, so the answer rolled in advance stands: 0 accepts, and the
// alliance must be made by the ride alone, without any scripted prompt.
TEST_F(EnvoyMissionTest, AcceptedPreRolledAnswerMakesTheAllianceThroughAWholeRide) {
    Mission(ENVOY_ALLIANCE, game.Country(2));
    game.mission.answer = 0;
    SendEnvoyMission(game);
    EXPECT_LE(game.mission.result, ENVOY_PASSED_READ);  // the ownerless country 1 never stops a letter
    EXPECT_EQ(game.mission.answer, 0);
    EXPECT_TRUE(IsAlliedWith(game, us, them));
    EXPECT_EQ(game.mission.countryAtHand, game.Country(2));
}

}  // namespace

namespace {

using namespace kvtest;

// The faced ruler's rolls at their bounds: each case either always or never succeeds.
TEST_F(EnvoyMissionTest, PassAndPoliteRefusalRollsReachTheirInputs) {
    // Its ruler's virtue and duty, its trust and its hostility toward us are the inputs of both
    // rolls, and each row sets all four.
    SInfluenceData* third = ThirdHoldsCountryOne();
    struct Case {
        const char* what;
        bool ally;
        uint8_t virtue;
        uint8_t duty;
        uint8_t hostility;
        uint8_t trust;
        bool passes;        // pass roll
        // The rows with -1 are there for the pass roll only.
        int refusesPolitely;  // 1 always, 0 never, -1 not checked
    };
    const Case cases[] = {
        {"an ally of full virtue without grudges always lets pass", true, 100, 0, 0, 0, true, -1},
        {"a foe of no virtue whose hostility and trust reach 80 never does", false, 0, 0, 50, 30, false, -1},
        {"a virtuous foe without hostility refuses politely", false, 100, 0, 0, 0, true, 1},
        {"a hostile foe without virtue never refuses politely", false, 0, 0, 100, 0, false, 0},
        {"an ally without duty nor virtue never refuses politely", true, 0, 0, 100, 100, false, 0},
    };
    for (const Case& k : cases) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            game.SeedRulesRandom(seed);
            Mission(ENVOY_ALLIANCE, game.Country(2));
            // The rolls are called directly, without a stop, so the faced influence is set here.
            // Whether it is an ally is read from the mission's own mark, and no alliance has to be
            // made.
            game.mission.facedInfluence = third;
            game.mission.facedIsAlly = k.ally ? 1 : 0;
            third->ruler->virtue = k.virtue;
            third->ruler->duty = k.duty;
            third->hostility[0] = k.hostility;
            third->trust = k.trust;
            EXPECT_EQ(RollEnvoyPass(game), k.passes) << k.what;
            if (k.refusesPolitely >= 0) {
                EXPECT_EQ(RollPoliteRefusal(game), k.refusesPolitely == 1) << k.what;
            }
        }
    }
}

TEST_F(EnvoyMissionTest, ForeignCountryChanceFollowsFortressesAndHostility) {
    SInfluenceData* third = ThirdHoldsCountryOne();
    Mission(ENVOY_ALLIANCE, game.Country(2));
    // Twelve fortresses or more, full hostility and a dull envoy: 66 + rand(3) percent.
    game.Country(1)->countryByte36 = 40;
    third->hostility[0] = 100;
    envoy->intellect = 0;
    int stopped = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        game.SeedRulesRandom(seed);
        stopped += IsEnvoyStoppedIn(game, game.Country(1)) ? 1 : 0;
    }
    // At 66 to 68 percent, about 132 to 136 of the 200 seeds should stop him; the bounds are wide
    // enough for chance but still catch a rule that always or hardly ever stops.
    EXPECT_GT(stopped, 100);
    EXPECT_LT(stopped, 170);
    // No fortress, no hostility and a clever envoy: 30 - (200 + 100) / 5 < 0, never stopped.
    game.Country(1)->countryByte36 = 0;
    third->hostility[0] = 0;
    // The chance comes to 30 - 60 = -30, which must count as no chance at all and not wrap around
    // to a large one.
    envoy->intellect = 200;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        game.SeedRulesRandom(seed);
        EXPECT_FALSE(IsEnvoyStoppedIn(game, game.Country(1)));
    }
}

}  // namespace
