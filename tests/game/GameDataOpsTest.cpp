/*
 * Checks the operations that move generals between the lists of a country and countries between
 * the chains of two influences, and the values and working lists worked out from them. The fixture
 * builds one small campaign, and the table of cases rebuilds it before each entry, so no entry
 * sees the changes of another. Each table case is judged twice: CheckListConsistency must give an
 * empty string, and the lists, walked link by link, must show the expected order. The recording
 * presenter keeps what the player was shown, and the decisions port lets a test answer the
 * governor prompt.
 */
#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/CGameUnwind.h"
#include "game/CHeadlessDecisions.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/RulesRandom.h"
#include "game/WorkingLists.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace kvtest;

// Influence 0 rules countries 0 (capital) and 1; influence 1 rules country 5; country 3 is empty.
class GameDataOpsTest : public ::testing::Test {
public:
    // gtest calls this before each test and the table loop calls it again for each case, so it has
    // to bring the same game object back to the start state. The order of the AddServing calls
    // fixes the list order the tests expect: ruler0, g1, g2 in country 0 and g3, g4 in country 1.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter, .decisions = &decisions});
        ruler0 = NewGeneral(game, 0);
        a = game.Influence(0);
        NewInfluence(game, 0, ruler0, game.Country(0));
        g1 = AddServing(game, 1, a, game.Country(0));
        g2 = AddServing(game, 2, a, game.Country(0));
        g3 = AddServing(game, 3, a, game.Country(1));
        g4 = AddServing(game, 4, a, game.Country(1));
        ruler1 = NewGeneral(game, 10);
        b = NewInfluence(game, 1, ruler1, game.Country(5));
        g11 = AddServing(game, 11, b, game.Country(5));
    }

    // The cases call this before attaching a man elsewhere: Serving follows the same next link
    // that ties him to his old country, so he has to leave that list before he enters another.
    void DetachGeneral(uint8_t country, SGeneralData* general) {
        DetachGeneralFromCountry(game, game.Country(country), general);
    }
    // The governor is the head of the list, so a country whose governor is null gives an empty
    // vector, and front() is the governor.
    std::vector<SGeneralData*> Serving(uint8_t country) {
        std::vector<SGeneralData*> out;
        for (SGeneralData* g = game.Country(country)->governor; g != nullptr; g = g->next)
            out.push_back(g);
        return out;
    }
    // Gives the country numbers in link order, which matters because a ruler's move can bring a
    // country to the front. A chain closed into a loop would keep this walk from ending.
    std::vector<uint8_t> Chain(const SInfluenceData* influence) {
        std::vector<uint8_t> out;
        for (const SCountryData* c = influence->firstCountry; c != nullptr; c = c->nextCountry)
            out.push_back(game.IndexOf(c));
        return out;
    }

    // SetUp hands the game the addresses of the presenter and the decisions below, so the three
    // have to live equally long.
    CRunningGame game;
    CRecordingPresenter presenter;
    CHeadlessDecisions decisions;
    SInfluenceData* a = nullptr;
    SInfluenceData* b = nullptr;
    // The digits of the officers match their record numbers, so g11 is record 11; ruler0 is record
    // 0 and ruler1 is record 10.
    SGeneralData *ruler0 = nullptr, *ruler1 = nullptr, *g1 = nullptr, *g2 = nullptr, *g3 = nullptr, *g4 = nullptr,
                 *g11 = nullptr;
};

// Proves the start state the other tests count from. If this fails, failures elsewhere say little
// about the operations themselves.
TEST_F(GameDataOpsTest, FixtureIsConsistent) {
    EXPECT_EQ(CheckListConsistency(game), "");
    EXPECT_EQ(Chain(a), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(Serving(0), (std::vector<SGeneralData*>{ruler0, g1, g2}));
}

// Each case changes the lists; the lists must stay consistent and show the expected result.
TEST_F(GameDataOpsTest, AttachDetachReleaseCases) {
    struct Case {
        const char* name;
        // Both lambdas work without captures and get the fixture as an argument. This needs public
        // fixture members: the test class derives from the fixture and could not reach protected
        // ones through a GameDataOpsTest reference.
        std::function<void(GameDataOpsTest&)> act;
        std::function<void(GameDataOpsTest&)> check;
    };
    const Case cases[] = {
        {"officer attached goes to the end",
         [](GameDataOpsTest& t) {
             t.DetachGeneral(1, t.g3);
             AttachGeneralToCountry(t.game, t.game.Country(0), t.g3);
         },
         [](GameDataOpsTest& t) {
             // g3 headed the list of country 1, yet he arrives behind g1 and g2: his old place
             // does not count.
             EXPECT_EQ(t.Serving(0), (std::vector<SGeneralData*>{t.ruler0, t.g1, t.g2, t.g3}));
             EXPECT_EQ(t.g3->country, 0);
         }},
        {"ruler attached to a besieged country: head, chain unchanged",
         [](GameDataOpsTest& t) {
             // An attacker other than NO_INFLUENCE marks the country as besieged. That keeps the
             // chain at 0, 1 here, while the same move at peace gives 1, 0 in the next case.
             t.game.Country(1)->attacker = 1;
             // Set so that the check can see the ruler's arrival clear it.
             t.game.Country(1)->countryFlags |= COUNTRY_FLAG_DELEGATED;
             t.DetachGeneral(0, t.ruler0);
             AttachGeneralToCountry(t.game, t.game.Country(1), t.ruler0);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.Serving(1).front(), t.ruler0);
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0, 1}));
             EXPECT_FALSE(IsCountryDelegated(t.game.Country(1)));
         }},
        {"ruler attached to a country at peace moves it to the front",
         [](GameDataOpsTest& t) {
             t.DetachGeneral(0, t.ruler0);
             AttachGeneralToCountry(t.game, t.game.Country(1), t.ruler0);
         },
         [](GameDataOpsTest& t) {
             // Country 0 still has g1 and g2, so it stays in the chain and just moves behind
             // country 1.
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{1, 0}));
             EXPECT_EQ(t.Serving(1), (std::vector<SGeneralData*>{t.ruler0, t.g3, t.g4}));
         }},
        {"officer into an empty country: it joins the chain last with the unrest shield",
         [](GameDataOpsTest& t) {
             t.DetachGeneral(0, t.g2);
             AttachGeneralToCountry(t.game, t.game.Country(3), t.g2);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0, 1, 3}));
             // The country takes its owner from the man who arrives; g2 serves influence 0.
             EXPECT_EQ(t.game.Country(3)->owner, 0);
             // The mask picks out the shield bits, so the other trade bits do not matter to this
             // check.
             EXPECT_EQ(t.game.Country(3)->trade & COUNTRY_TRADE_SHIELD_MASK, 0x30);
         }},
        {"ruler into an empty country: it joins the chain first",
         [](GameDataOpsTest& t) {
             t.DetachGeneral(0, t.ruler0);
             AttachGeneralToCountry(t.game, t.game.Country(3), t.ruler0);
         },
         [](GameDataOpsTest& t) { EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{3, 0, 1})); }},
        {"detaching the governor makes the next one governor",
         [](GameDataOpsTest& t) { t.DetachGeneral(1, t.g3); },
         [](GameDataOpsTest& t) {
             // g3 headed the list, so g4 behind him moves up. One man is enough to keep the
             // country in the chain.
             EXPECT_EQ(t.game.Country(1)->governor, t.g4);
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0, 1}));
         }},
        {"detaching the last general: out of the chain, owner byte kept",
         [](GameDataOpsTest& t) {
             t.DetachGeneral(1, t.g3);
             t.DetachGeneral(1, t.g4);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.game.Country(1)->governor, nullptr);
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0}));
             // The owner byte alone therefore does not prove that a country is held: it can name
             // an influence whose chain no longer has the country. ResetCountryOwnership clears
             // it, as a later case shows.
             EXPECT_EQ(t.game.Country(1)->owner, 0);
         }},
        {"releasing an officer frees him",
         [](GameDataOpsTest& t) {
             // These start values differ from the expected ones so that each reset is visible: 900
             // soldiers become 0, training 20 becomes 100, and the strategist post is emptied.
             t.g2->soldiers = 900;
             t.g2->training = 20;
             t.a->strategist = t.g2;
             t.DetachGeneral(0, t.g2);
             ReleaseGeneral(t.game, t.game.Country(3), t.g2);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.game.Country(3)->freeGenerals, t.g2);
             EXPECT_EQ(t.g2->status, GENERAL_STATUS_FREE);
             EXPECT_EQ(t.g2->influence, NO_INFLUENCE);
             EXPECT_EQ(t.g2->soldiers, 0);
             EXPECT_EQ(t.g2->training, 100);
             EXPECT_EQ(t.a->strategist, nullptr);
             EXPECT_EQ(t.game.Country(3)->owner, NO_INFLUENCE);  // a free general claims nothing
         }},
        {"a sleeper released goes home to his master",
         [](GameDataOpsTest& t) {
             // g11 serves influence 1, but his sleeperFor names influence 0, so the release sends
             // him there instead of to the free list.
             t.g11->flags |= GENERAL_FLAG_SLEEPER | GENERAL_FLAG_STIRRED;
             t.g11->busy = 0x31;
             t.g11->sleeperFor = 0;
             t.g11->serviceYears = 4;
             t.g11->savedServiceYears = 6;
             t.g11->loyalty = 30;
             t.DetachGeneral(5, t.g11);
             ReleaseGeneral(t.game, t.game.Country(5), t.g11);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.Serving(0).back(), t.g11);
             EXPECT_EQ(t.g11->influence, 0);
             EXPECT_EQ(t.g11->loyalty, 100);
             // The two service counts are added and one is taken off: 4 + 6 - 1 = 9.
             EXPECT_EQ(t.g11->serviceYears, 9);
             EXPECT_EQ(t.g11->flags & (GENERAL_FLAG_SLEEPER | GENERAL_FLAG_STIRRED), 0);
             // 0x31 becomes 0x01: the upper bits are dropped and the lowest one stays.
             EXPECT_EQ(t.g11->busy, 0x01);
             EXPECT_EQ(t.g11->sleeperFor, NO_INFLUENCE);
             EXPECT_FALSE(t.presenter.Has("notice:"));  // the master is a computer
         }},
        {"a sleeper whose master's countries are all besieged is freed",
         [](GameDataOpsTest& t) {
             // Influence 0 holds just countries 0 and 1, so with both attacked there is no home
             // left to send him to.
             t.game.Country(0)->attacker = 1;
             t.game.Country(1)->attacker = 1;
             t.g11->flags |= GENERAL_FLAG_SLEEPER;
             t.g11->sleeperFor = 0;
             t.DetachGeneral(5, t.g11);
             ReleaseGeneral(t.game, t.game.Country(5), t.g11);
         },
         [](GameDataOpsTest& t) {
             // He becomes free in country 5, the one given to the release, and no longer counts as
             // a sleeper.
             EXPECT_EQ(t.game.Country(5)->freeGenerals, t.g11);
             EXPECT_EQ(t.g11->influence, NO_INFLUENCE);
             EXPECT_EQ(t.g11->flags & GENERAL_FLAG_SLEEPER, 0);
         }},
        {"free and hidden lists",
         [](GameDataOpsTest& t) {
             SGeneralData* f = NewGeneral(t.game, 20);
             SGeneralData* h = NewGeneral(t.game, 21);
             SGeneralData* h2 = NewGeneral(t.game, 22);
             AddFreeGeneral(t.game, t.game.Country(3), f);
             HideGeneral(t.game, t.game.Country(3), h);
             HideGeneral(t.game, t.game.Country(3), h2);
             // h has to leave the hidden list first, because BuryGeneral gets the general alone
             // and no country whose list it could mend.
             RemoveHiddenGeneral(t.game.Country(3), h);
             BuryGeneral(h);
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.game.Country(3)->freeGenerals, t.game.General(20));
             EXPECT_EQ(t.game.Country(3)->hiddenGenerals, t.game.General(22));
             EXPECT_EQ(t.game.General(21)->status, GENERAL_STATUS_DEAD);
             EXPECT_EQ(t.game.General(21)->birthYear, 0);
             // The search also looks through hidden lists. The buried man is in no list, so he
             // gives null.
             EXPECT_EQ(FindCountryOfGeneral(t.game, t.game.General(22)), t.game.Country(3));
             EXPECT_EQ(FindCountryOfGeneral(t.game, t.game.General(21)), nullptr);
         }},
        {"making a governor and emptying a country",
         [](GameDataOpsTest& t) {
             // g4 moves from second place to the head and g3 follows him, since being governor
             // means heading the list.
             MakeGovernor(t.game.Country(1), t.g4);
             t.DetachGeneral(5, t.g11);
             t.DetachGeneral(5, t.ruler1);
             // Called once both men have left, because detaching them keeps the owner byte.
             ResetCountryOwnership(t.game.Country(5));
         },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.Serving(1), (std::vector<SGeneralData*>{t.g4, t.g3}));
             EXPECT_EQ(t.game.Country(5)->owner, NO_INFLUENCE);
             EXPECT_EQ(t.b->firstCountry, nullptr);
         }},
        {"re-attaching a chained country does not close the chain into a loop",
         [](GameDataOpsTest& t) { AttachCountryToInfluence(t.game, t.a, t.game.Country(1)); },
         [](GameDataOpsTest& t) { EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0, 1})); }},
        // After a war, the men sent home to an ownerless battle country give it to their influence for a
        // moment before the winner takes it: it leaves the first chain as it joins the second.
        {"a country joining another influence leaves its owner's chain",
         [](GameDataOpsTest& t) { AttachCountryToInfluence(t.game, t.b, t.game.Country(1)); },
         [](GameDataOpsTest& t) {
             EXPECT_EQ(t.Chain(t.a), (std::vector<uint8_t>{0}));
             // Country 1 joins behind country 5, so the country of ruler1 stays in front.
             EXPECT_EQ(t.Chain(t.b), (std::vector<uint8_t>{5, 1}));
             EXPECT_EQ(t.game.Country(1)->owner, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once; running it again wipes what the case before did to the
        // shared game. It does not touch the recorded events, so those are cleared separately, or
        // an old notice could fail a later check.
        SetUp();
        presenter.events.clear();
        c.act(*this);
        // Both this and the case's own check are expectations, so a broken list does not hide the
        // second result, and the trace names the case.
        EXPECT_EQ(CheckListConsistency(game), "");
        c.check(*this);
    }
}

TEST_F(GameDataOpsTest, SleeperGoingHomeToAHumanTellsHim) {
    // A non-zero flag makes influence 0 human. The table case above expects no notice for the same
    // return to a computer master.
    game.turn.humanFlags[0] = 1;
    g11->flags |= GENERAL_FLAG_SLEEPER;
    g11->sleeperFor = 0;
    DetachGeneralFromCountry(game, game.Country(5), g11);
    ReleaseGeneral(game, game.Country(5), g11);
    // The whole record is compared, so an extra event or a changed order fails as well.
    EXPECT_EQ(presenter.events,
              (std::vector<std::string>{"se:10", "notice:", "se:10", "notice:"}));  // messages 587, 588
}

TEST_F(GameDataOpsTest, ReappointGovernorByComputerAndByHuman) {
    // Computer: the best score, kin of the ruler first.
    g3->loyalty = 10;
    // g3 is governor by list order; with loyalty 90 against 10, g4 has to replace him.
    g4->loyalty = 90;
    ReappointGovernor(game, game.Country(1));
    EXPECT_EQ(game.Country(1)->governor, g4);
    // Sharing the ruler's family outweighs loyalty: g3 now wins with 10 against 90.
    ruler0->family = 7;
    g3->family = 7;
    ReappointGovernor(game, game.Country(1));
    EXPECT_EQ(game.Country(1)->governor, g3);
    EXPECT_EQ(CheckListConsistency(game), "");

    // Human: the player's choice; a general not of this country is not taken.
    game.turn.humanFlags[0] = 1;
    // Filled inside the prompt and read after it, so the candidates are copied out of the span
    // instead of keeping a view that may not outlive the call.
    std::vector<SGeneralData*> offered;
    decisions.chooseGovernor = [&](uint8_t, std::span<SGeneralData* const> candidates, SGeneralData* fallback) {
        offered.assign(candidates.begin(), candidates.end());
        EXPECT_EQ(game.relatedCountry, game.Country(1));  // marked while the prompt runs
        // Here g3 is both the sitting governor and the computer's pick. The refused choice further
        // down tells the two apart: g4 governs by then, and the post still goes to g3.
        EXPECT_EQ(fallback, g3);
        return g4;
    };
    ReappointGovernor(game, game.Country(1));
    EXPECT_EQ(game.Country(1)->governor, g4);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(game.relatedCountry, nullptr);
    decisions.chooseGovernor = [&](uint8_t, std::span<SGeneralData* const>, SGeneralData*) { return g11; };
    ReappointGovernor(game, game.Country(1));
    EXPECT_EQ(game.Country(1)->governor, g3);  // the prompt's choice was no general of this country
    EXPECT_EQ(CheckListConsistency(game), "");

    // An unwind out of the prompt changes nothing and gives the marker back.
    decisions.chooseGovernor = [&](uint8_t, std::span<SGeneralData* const>, SGeneralData*) -> SGeneralData* {
        // A lambda that just throws would be deduced to return void, so the return type is spelled
        // out to fit the port.
        throw CGameUnwind();
    };
    // The marker has to be given back while the exception passes through, since a plain reset
    // after the prompt would be skipped.
    EXPECT_THROW(ReappointGovernor(game, game.Country(1)), CGameUnwind);
    EXPECT_EQ(game.Country(1)->governor, g3);
    EXPECT_EQ(game.relatedCountry, nullptr);

    // Nothing for a ruler governor.
    ReappointGovernor(game, game.Country(0));
    // Influence 0 is still human and the throwing prompt is still in place, so asking the player
    // here would fail the test with an exception.
    EXPECT_EQ(game.Country(0)->governor, ruler0);
}

TEST_F(GameDataOpsTest, JoinInfluenceAndNewLordLoyalty) {
    SGeneralData* f = NewGeneral(game, 30);
    f->compatibility = 82;  // distance 32 to the ruler's 50
    f->loyalty = 100;
    game.SeedRulesRandom(4);
    // A second game with the same seed gives the same first number, so the random part can be
    // predicted. This holds as long as JoinInfluence makes its loyalty draw first after seeding.
    CRunningGame reference;
    reference.SeedRulesRandom(4);
    // Lies between 0 and 4, so the loyalty ends between 56 and 60.
    const uint32_t draw = RulesRand(reference) % 5;
    JoinInfluence(game, f, a);
    // 100 - sqrt(32 x 50) - rand(5) = 100 - 40 - draw
    EXPECT_EQ(f->loyalty, 60 - draw);
    EXPECT_EQ(f->serviceYears, 1);
    EXPECT_EQ(f->influence, 0);

    SGeneralData* s = NewGeneral(game, 31);
    s->flags = GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED;
    // He joins influence 1, the very one he is a sleeper for, so the distance formula does not
    // apply and loyalty goes from 20 straight to 100.
    s->sleeperFor = 1;
    s->serviceYears = 2;
    s->savedServiceYears = 5;
    s->loyalty = 20;
    JoinInfluence(game, s, b);
    EXPECT_EQ(s->loyalty, 100);
    // 2 + 5 - 1 = 6, the same sum as for a released sleeper who goes home.
    EXPECT_EQ(s->serviceYears, 6);
    EXPECT_EQ(s->flags, 0);
    EXPECT_EQ(s->sleeperFor, NO_INFLUENCE);
}

TEST_F(GameDataOpsTest, DerivedValuesAndPredicates) {
    // With this and the free general f, each of the five posts checked below has one man to stand
    // for it.
    a->strategist = g2;
    SGeneralData* f = NewGeneral(game, 40);
    AddFreeGeneral(game, game.Country(3), f);
    EXPECT_EQ(GetGeneralStatus(game, ruler0), GENERAL_POST_RULER);
    EXPECT_EQ(GetGeneralStatus(game, g3), GENERAL_POST_GOVERNOR);
    EXPECT_EQ(GetGeneralStatus(game, g2), GENERAL_POST_STRATEGIST);
    EXPECT_EQ(GetGeneralStatus(game, g1), GENERAL_POST_OFFICER);
    EXPECT_EQ(GetGeneralStatus(game, f), GENERAL_POST_FREE);
    // Countries 0 and 1 hold five serving generals counting ruler0, so this count is one lower
    // than the lengths of the two lists together.
    EXPECT_EQ(CountInfluenceGenerals(a), 4);
    EXPECT_EQ(CountCountriesOfInfluence(a), 2);

    g1->soldiers = 2000;
    // 2500 arms for 2000 men would be 125 percent; the result is capped at 100.
    g1->armedSoldiers = 2500;
    EXPECT_EQ(GetGeneralArmsPercent(g1), 100u);
    g1->armedSoldiers = 500;
    EXPECT_EQ(GetGeneralArmsPercent(g1), 25u);
    EXPECT_EQ(GetGeneralArmsPercent(g2), 100u);  // no soldiers
    // 2000 + 150 = 2150 men in country 0, counted in hundreds and rounded down, gives 21.
    g2->soldiers = 150;
    EXPECT_EQ(GetCountryTroopsInHundreds(game.Country(0)), 21u);

    EXPECT_EQ(GetGeneral(game, 1), g1);
    EXPECT_EQ(GetGeneral(game, 999), nullptr);
    EXPECT_EQ(GetGeneral(game, 500), nullptr);  // empty record
    // A record whose faceId is 0 counts as empty, even though g1 is still linked into the list of
    // country 0.
    game.General(1)->faceId = 0;
    EXPECT_EQ(GetGeneral(game, 1), nullptr);

    EXPECT_TRUE(IsAllComputerGame(game));
    // The flag is 2 here and 1 in other tests; both count as human.
    game.turn.humanFlags[1] = 2;
    EXPECT_FALSE(IsAllComputerGame(game));
    EXPECT_TRUE(IsHumanInfluence(game, b));
    game.Influence(1)->ruler = nullptr;  // a human flag of an influence that no longer exists
    EXPECT_TRUE(IsAllComputerGame(game));
    // Put back because the envoy checks need b to have a ruler who governs country 5.
    game.Influence(1)->ruler = ruler1;

    // Envoys: the ruler must govern the first country, which is not besieged, and we attack none of them.
    game.turn.currentInfluence = a;
    EXPECT_TRUE(CanRulerReceiveEnvoy(game, b));
    // Influence 0 is also the current one, so this is a siege by our own side. It is lifted again
    // before the next condition is tried.
    game.Country(5)->attacker = 0;
    EXPECT_FALSE(CanRulerReceiveEnvoy(game, b));
    game.Country(5)->attacker = NO_INFLUENCE;
    // Puts ruler1 behind g11. With the siege gone, this alone causes the refusal.
    MakeGovernor(game.Country(5), g11);
    EXPECT_FALSE(CanRulerReceiveEnvoy(game, b));

    // Sets the alliance on the side of a alone. IsAlliedWith reads it from its first influence, so
    // asking from b gives false.
    a->SetAllied(1, true);
    EXPECT_TRUE(IsAlliedWith(game, a, b));
    EXPECT_TRUE(HasAnyAlly(a));
    EXPECT_FALSE(IsAlliedWith(game, b, a));
}

TEST_F(GameDataOpsTest, WorkingLists) {
    EXPECT_EQ(CollectGenerals(game, game.Country(0), COLLECT_SERVING, 0, 0), 3);
    EXPECT_EQ(CollectGenerals(game, game.Country(0), COLLECT_SERVING | COLLECT_NO_RULER, 0, 0), 2);
    EXPECT_EQ(game.lists.candidates[0], g1);
    // The list ends with a null after its last entry. The call before left three entries, so this
    // slot has to be overwritten.
    EXPECT_EQ(game.lists.candidates[2], nullptr);
    EXPECT_EQ(CollectGenerals(game, game.Country(1), COLLECT_SERVING | COLLECT_NO_RULER, 0, 0), 2);  // not a ruler
    // g3 governs country 1 and is left out, so g4 remains.
    EXPECT_EQ(CollectGenerals(game, game.Country(1), COLLECT_SERVING | COLLECT_NO_GOVERNOR, 0, 0), 1);
    SGeneralData* f = NewGeneral(game, 40);
    AddFreeGeneral(game, game.Country(1), f);
    EXPECT_EQ(CollectGenerals(game, game.Country(1), COLLECT_FREE, 0, 0), 1);
    EXPECT_EQ(CollectGenerals(game, game.Country(1), COLLECT_SERVING, 3, 0), 0);

    // With no country and 1 as the fourth argument, the men come from the units of the battle side
    // named last, here side 2.
    game.battle.sides[2].units = ruler1;
    // Cuts off g11, who follows ruler1 in country 5, so that the side has one man. The list of
    // country 5 is incomplete from here on, so this test makes no consistency check.
    ruler1->next = nullptr;
    EXPECT_EQ(CollectGenerals(game, nullptr, COLLECT_NO_RULER, 1, 2), 0);
    EXPECT_EQ(CollectGenerals(game, nullptr, 0, 1, 2), 1);

    game.turn.currentInfluence = a;
    SGeneralData* w = NewGeneral(game, 50);
    // Influence 7 has a ruler but no country, which the second flag of CollectInfluences decides
    // on.
    NewInfluence(game, 7, w, nullptr)->location = 3;
    EXPECT_EQ(CollectInfluences(game, true, true), 3);
    EXPECT_EQ(CollectInfluences(game, false, true), 2);
    // The first flag keeps the current influence a, the second keeps landless influence 7. Here a
    // and b remain, which puts b in slot 1; with the first flag off, b and influence 7 remain.
    EXPECT_EQ(CollectInfluences(game, true, false), 2);
    EXPECT_EQ(game.lists.influences[1], b);

    // Neighbours: every real neighbour once, in a shuffled order that stays a permutation.
    game.SeedRulesRandom(8);
    const SCountryData* c18 = game.Country(18);
    // A multiset, so a neighbour listed twice fails the comparison instead of vanishing.
    std::multiset<SCountryData*> expected;
    for (uint8_t n : c18->neighbours)
        if (n != NO_COUNTRY)
            expected.insert(game.Country(n));
    // The random stream runs on from round to round, so the calls can meet different orders.
    for (int round = 0; round < 20; ++round) {
        const int count = CollectNeighbourCountries(game, c18);
        EXPECT_EQ(std::multiset<SCountryData*>(game.lists.neighbours, game.lists.neighbours + count), expected);
        EXPECT_EQ(game.lists.neighbours[count], nullptr);
        // Six places must give six different values; a shuffle that doubled a direction would
        // leave fewer.
        std::set<uint8_t> order(game.lists.directionOrder, game.lists.directionOrder + 6);
        EXPECT_EQ(order.size(), 6u);
    }
}

}  // namespace
