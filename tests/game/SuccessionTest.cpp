/*
 * Exercises what follows a ruler's death or a governor's rebellion: who inherits, what happens to
 * countries, officers, battles and other influences, and when the game ends. Many tests call
 * KillRuler directly and then read the campaign records and the presenter's event strings; two
 * reach the same rules through RunMonthChange at a year's end. An influence with a candidate left
 * passes to the one ChooseSuccessor picks, unless a human player names another; without a
 * candidate it is dissolved. Generals and countries are chained through pointers, so some tests
 * also follow the next links or run CheckListConsistency after a change.
 */
#include "ListConsistency.h"
#include "ScopedMessageTable.h"
#include "SyntheticCampaign.h"

#include "game/CHeadlessDecisions.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRecordingPresenter.h"
#include "game/Calendar.h"
#include "game/GameDataOps.h"
#include "game/Succession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace kvtest;

// Influence 0 rules country 0, influence 1 rules country 1 (neighbours); year 200.
class SuccessionTest : public ::testing::Test {
protected:
    // Several tests call this again inside a loop to start a case from a fresh campaign. The
    // presenter and flow are members and are not reset here, so events of an earlier case stay
    // recorded until the test clears them.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.presenter = &presenter, .flow = &flow});
        game.Country(0)->neighbours[0] = 1;
        game.Country(1)->neighbours[0] = 0;
        ours = NewInfluence(game, 0, NewGeneral(game, 0), game.Country(0));
        theirs = NewInfluence(game, 1, NewGeneral(game, 1), game.Country(1));
        game.SeedRulesRandom(11);
    }

    CRunningGame game;
    CRecordingPresenter presenter;
    CHeadlessGameFlow flow;
    ScopedMessageTable messages{{{493, "heir %s"},
                                 {494, "my ruler %s died"},
                                 {495, "ruler %s died"},
                                 {496, "gone %s"},
                                 {501, "stirred %d %s %s"},
                                 {502, "rebel %d %s %s"},
                                 {503, "new %s"}}};
    SInfluenceData* ours = nullptr;
    SInfluenceData* theirs = nullptr;
};

TEST_F(SuccessionTest, LoneRulerTakesHisInfluenceWithHim) {
    SGeneralData* ruler = ours->ruler;
    // Other influences refer to this one by its index, 0. Such references have to be reset when it
    // ends, or they would name an empty slot that a later rebel influence may take over.
    theirs->mainEnemy = 0;
    theirs->jointFrontPartner = 0;
    KillRuler(game, ruler);
    EXPECT_EQ(ours->ruler, nullptr);
    EXPECT_EQ(ours->firstCountry, nullptr);
    EXPECT_EQ(game.Country(0)->owner, NO_INFLUENCE);
    EXPECT_EQ(game.Country(0)->governor, nullptr);
    EXPECT_EQ(game.calendar.presentInfluences, 1);
    EXPECT_EQ(theirs->mainEnemy, NO_INFLUENCE);
    EXPECT_EQ(theirs->jointFrontPartner, NO_INFLUENCE);
    EXPECT_EQ(ruler->status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(ruler->birthYear, 0);
    EXPECT_EQ(ruler->influence, NO_INFLUENCE);
    EXPECT_TRUE(presenter.Has("notice:gone G0"));
    EXPECT_TRUE(presenter.Has("event:0:10:ruler G0 died"));
    EXPECT_FALSE(presenter.Has("ending:"));
}

// A ruler's death plays the scenario's mourning music over its picture; afterwards the music that played
// before comes back (looping), or, when none played, the mourning music fades out.
TEST_F(SuccessionTest, TheMusicBeforeARulersDeathComesBackAfterIt) {
    for (const int before : {17, -1}) {
        SCOPED_TRACE(before);
        SetUp();
        // Entry 2 of the scene table is the mourning music here; 41 differs from both starting
        // states, so hearing it shows that the table was read.
        game.header.sceneMusic[2] = 41;
        if (before >= 0)
            presenter.PlayBgm(before, true);
        else
            presenter.StopBgm(0);
        presenter.events.clear();
        KillRuler(game, ours->ruler);
        ASSERT_TRUE(presenter.Has("bgm:41"));
        // With 17 playing before, the music events must finish on bgm:17; with nothing playing
        // they must finish on stopbgm. Other events may lie between, so the loop keeps the last
        // one about music.
        const std::string last = before >= 0 ? "bgm:" + std::to_string(before) : "stopbgm";
        std::string lastMusic;
        for (const std::string& event : presenter.events)
            if (event.rfind("bgm:", 0) == 0 || event == "stopbgm")
                lastMusic = event;
        EXPECT_EQ(lastMusic, last);
        EXPECT_EQ(presenter.PlayingBgm(), before);
    }
}

TEST_F(SuccessionTest, HumanPlayerChoosesTheHeir) {
    CHeadlessDecisions decisions;
    // The player's pick stands; an answer outside the candidates keeps the computer's pick.
    for (const bool pickWeak : {true, false}) {
        SetUp();
        game.SetPorts({.presenter = &presenter, .decisions = &decisions, .flow = &flow});
        game.turn.humanFlags[0] = 1;
        game.turn.humanFlags[1] = 1;
        SGeneralData* ruler = ours->ruler;
        SGeneralData* strong = AddServing(game, 5, ours, game.Country(0), 90);
        SGeneralData* weak = AddServing(game, 6, ours, game.Country(0), 10);
        // The ruler of influence 1 is not among the two candidates, so naming him must leave the
        // choice with the computer's pick, the officer with 90. The weak officer with 10 wins just
        // by being named.
        SGeneralData* answer = pickWeak ? weak : theirs->ruler;
        SGeneralData* expected = pickWeak ? weak : strong;
        int asked = 0;
        decisions.chooseHeir = [&](const SInfluenceData* influence, std::span<SGeneralData* const> candidates,
                                   SGeneralData* computerPick) {
            ++asked;
            EXPECT_EQ(influence, ours);
            EXPECT_EQ(candidates.size(), 2u);
            EXPECT_EQ(computerPick, strong);
            return answer;
        };
        KillRuler(game, ruler);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ours->ruler, expected);
        EXPECT_EQ(CheckListConsistency(game), "");
    }
}

TEST_F(SuccessionTest, EndingFollowsOnlyWhenNobodyIsLeftToPlay) {
    struct Case {
        bool oursHuman, theirsHuman;
        bool ending;
    };
    const Case cases[] = {
        {true, true, false},    // another human still plays
        {true, false, true},    // the last human fell
        {false, false, false},  // a computer influence with countries remains
    };
    for (const Case& k : cases) {
        SetUp();
        game.turn.humanFlags[0] = k.oursHuman ? 1 : 0;
        game.turn.humanFlags[1] = k.theirsHuman ? 2 : 0;
        bool ended = false;
        // The headless flow reports the end of the game by throwing, so the exception has to be
        // caught here for the later cases to run.
        try {
            KillRuler(game, ours->ruler);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, k.ending) << k.oursHuman << k.theirsHuman;
        EXPECT_EQ(presenter.Has("ending:1:0:200"), k.ending);
        // SetUp keeps the presenter, so the ending recorded in the second case would otherwise
        // still be found in the third, which expects none.
        presenter.events.clear();
        flow.returnsToTitle = 0;
    }
}

TEST_F(SuccessionTest, LastInfluenceWithCountriesEndsEvenAnAllComputerGame) {
    KillRuler(game, ours->ruler);
    // The first death leaves influence 1 with its country and the game goes on. This one leaves no
    // influence with a country, which ends the game although no human flag is set.
    EXPECT_THROW(KillRuler(game, theirs->ruler), CHeadlessGameFlow::CGameEnded);
    EXPECT_TRUE(presenter.Has("ending:1:1:200"));
}

TEST_F(SuccessionTest, ChooseSuccessorPrefersAmbitiousKinThenScore) {
    SGeneralData* old = ours->ruler;
    old->family = 0;
    old->compatibility = 50;
    struct Cand {
        uint8_t stat, ambition, compatibility;
        bool kin;
    };
    struct Case {
        std::vector<Cand> cands;
        size_t expected;
    };
    // A distance of 150 takes off 75 points. In the fourth case that would bring 0 + 50 down to
    // -25, so it is held at 0 and loses to the other's 50. In the last case a distance of 100
    // takes off exactly 50, leaving two zeros and a tie that goes to the first.
    const Case cases[] = {
        // the most ambitious kinsman, though weaker
        {{{90, 10, 50, false}, {20, 30, 50, true}, {20, 60, 50, true}}, 2},
        // kin without ambition does not count: best score, the first of equals
        {{{40, 0, 50, true}, {60, 50, 50, false}, {60, 50, 50, false}}, 1},
        // half the compatibility distance comes off the score: 90 + 50 - 25 loses to 70 + 50 - 0
        {{{90, 50, 100, false}, {70, 50, 50, false}}, 1},
        // a score that would go below zero counts as zero instead of wrapping to a high one
        {{{0, 50, 200, false}, {0, 50, 50, false}}, 1},
        // every score zero: the first candidate
        {{{0, 50, 150, false}, {0, 50, 150, false}}, 0},
    };
    for (const Case& k : cases) {
        std::vector<SSuccessorCandidate> list;
        uint16_t number = 10;
        for (const Cand& c : k.cands) {
            SGeneralData* g = NewGeneral(game, number++, c.stat);
            g->ambition = c.ambition;
            g->compatibility = c.compatibility;
            g->family = c.kin ? 0 : NO_GENERAL;
            list.push_back({g, 0});
        }
        const SSuccessorCandidate* chosen = ChooseSuccessor(list, old);
        ASSERT_NE(chosen, nullptr);
        // The result points into the list passed in, so subtracting the list's start gives the
        // candidate's index; the pointer is good only while the list lives.
        EXPECT_EQ(chosen - list.data(), static_cast<ptrdiff_t>(k.expected)) << k.cands.size();
    }
    EXPECT_EQ(ChooseSuccessor({}, old), nullptr);
}

// The old ruler sits in country 0 and the best candidate, with 90 against 30, in country 2. The
// seat moves to the heir, not the heir to the seat: country 2 becomes the first country and he
// heads its list of generals as governor, while country 0 passes to the officer left there.
TEST_F(SuccessionTest, HeirInAnotherCountryIsSeatedThere) {
    SGeneralData* old = ours->ruler;
    SCountryData* second = game.Country(2);
    SGeneralData* officer = AddServing(game, 5, ours, game.Country(0), 30);
    SGeneralData* heir = AddServing(game, 6, ours, second, 90);
    SGeneralData* other = AddServing(game, 7, ours, second, 30);
    ours->strategist = heir;
    KillRuler(game, old);
    EXPECT_EQ(ours->ruler, heir);
    EXPECT_EQ(ours->firstCountry, second);
    EXPECT_EQ(second->governor, heir);
    EXPECT_EQ(heir->next, other);
    EXPECT_EQ(ours->strategist, nullptr);
    EXPECT_EQ(game.Country(0)->governor, officer);
    EXPECT_FALSE(IsGeneralInList(game.Country(0)->governor, old));
    EXPECT_EQ(old->status, GENERAL_STATUS_DEAD);
    EXPECT_EQ(game.calendar.presentInfluences, 2);
    EXPECT_NE(ours->flags & INFLUENCE_FLAG_TURN_INTERRUPTED, 0);
    EXPECT_TRUE(presenter.Has("notice:heir G6"));
}

// A wandering human ruler's heir is chosen with the wander panels (the general's panel, the wander menu and
// the message line) put away and the location's panel on screen; they come back afterwards. A ruler with
// countries chooses with the main command panels put away instead.
TEST_F(SuccessionTest, TheHeirIsChosenWithTheWanderPanelsPutAway) {
    CHeadlessDecisions decisions;
    std::vector<std::string> during;
    decisions.chooseHeir = [&](const SInfluenceData*, std::span<SGeneralData* const>, SGeneralData* pick) {
        // The copy is taken while the heir is being asked, so the events split into what was sent
        // before the choice and what came after it.
        during = presenter.events;
        return pick;
    };
    game.SetPorts({.presenter = &presenter, .decisions = &decisions, .flow = &flow});
    game.turn.humanFlags[0] = 1;
    game.turn.humanFlags[1] = 1;
    SGeneralData* old = ours->ruler;
    // These steps turn influence 0 into a wandering one: the ruler leaves his country, the country
    // loses its owner, and the influence keeps just a location. Its followers then hang on the
    // ruler's next pointer instead of a country's list.
    DetachGeneralFromCountry(game, game.Country(0), old);
    ResetCountryOwnership(game.Country(0));
    ours->firstCountry = nullptr;
    ours->location = 0;
    SGeneralData* follower = NewGeneral(game, 5, 60);
    follower->influence = 0;
    old->next = follower;
    presenter.events.clear();
    KillRuler(game, old);
    ASSERT_EQ(ours->ruler, follower);
    const std::vector<std::string> hidden = {"layout:38:hide", "layout:37:hide", "layout:6:hide", "layout:39:show"};
    std::vector<std::string> layoutsBefore;
    for (const std::string& e : during)
        if (e.rfind("layout:", 0) == 0)
            layoutsBefore.push_back(e);
    EXPECT_EQ(layoutsBefore, hidden);
    EXPECT_EQ(std::count(during.begin(), during.end(), "commandpanels:hide"), 0);
    std::vector<std::string> layoutsAfter;
    for (size_t i = during.size(); i < presenter.events.size(); ++i)
        if (presenter.events[i].rfind("layout:", 0) == 0)
            layoutsAfter.push_back(presenter.events[i]);
    EXPECT_EQ(layoutsAfter, (std::vector<std::string>{"layout:38:show", "layout:37:show", "layout:6:show"}));
}

TEST_F(SuccessionTest, WanderingHeirLeadsTheRemainingFollowers) {
    SGeneralData* old = ours->ruler;
    DetachGeneralFromCountry(game, game.Country(0), old);
    ResetCountryOwnership(game.Country(0));
    ours->firstCountry = nullptr;
    ours->location = 0;
    SGeneralData* a = NewGeneral(game, 5, 20);
    SGeneralData* b = NewGeneral(game, 6, 90);
    SGeneralData* c = NewGeneral(game, 7, 20);
    for (SGeneralData* g : {a, b, c})
        g->influence = 0;
    // The chain is old, a, b, c. Taking b out and putting him in front gives b, a, c: the others
    // keep their order, and the dead ruler no longer points into the chain.
    old->next = a;
    a->next = b;
    b->next = c;
    KillRuler(game, old);
    EXPECT_EQ(ours->ruler, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(old->next, nullptr);
}

TEST_F(SuccessionTest, RebelGovernorFoundsAnInfluence) {
    for (bool stirred : {false, true}) {
        SetUp();
        ours->influenceByte1 = 1;
        game.Influence(2)->influenceByte1 = 1;  // a slot left by a destroyed influence
        game.Influence(2)->influenceByte2 = 1;
        SCountryData* second = game.Country(2);
        SGeneralData* governor = AddServing(game, 5, ours, second, 60);
        AddServing(game, 6, ours, second, 60);
        if (stirred)
            governor->flags |= GENERAL_FLAG_STIRRED;
        ours->strategist = governor;
        ASSERT_TRUE(FoundRebelInfluence(game, second, governor));
        // Slots 0 and 1 have rulers, so the rebel takes slot 2. The values left there must be
        // wiped, and the 1 in his old influence must not carry over.
        SInfluenceData* rebel = game.Influence(2);
        EXPECT_EQ(rebel->ruler, governor);
        EXPECT_EQ(rebel->colour, 59);
        EXPECT_EQ(second->owner, 2);
        EXPECT_EQ(rebel->firstCountry, second);
        EXPECT_EQ(second->nextCountry, nullptr);
        EXPECT_EQ(governor->influence, 2);
        EXPECT_EQ(ours->firstCountry, game.Country(0));
        EXPECT_EQ(game.Country(0)->nextCountry, nullptr);
        // Hostility is held per direction: the deserted influence goes to 100 against the rebel,
        // while influence 1 towards him, and he towards his old lord, stand at 50.
        EXPECT_EQ(ours->hostility[2], 100);
        EXPECT_EQ(theirs->hostility[2], 50);
        EXPECT_EQ(rebel->hostility[0], 50);
        EXPECT_EQ(rebel->influenceByte1, 0);
        EXPECT_EQ(rebel->influenceByte2, 0);
        EXPECT_EQ(ours->strategist, nullptr);
        EXPECT_EQ(game.calendar.presentInfluences, 3);
        // The number 3 is country 2 counted from one; the names are the governor's and his old
        // ruler's. The stirred flag changes the wording, while the other checks are the same for
        // both cases.
        EXPECT_TRUE(presenter.Has(stirred ? "event:8:22:stirred 3 G5 G0" : "event:8:22:rebel 3 G5 G0"));
        EXPECT_TRUE(presenter.Has("notice:new G5"));
        // the officer either followed or left for a country of his old lord
        SGeneralData* officer = game.General(6);
        if (officer->influence == 2)
            EXPECT_TRUE(IsGeneralServingIn(officer, second));
        else
            EXPECT_TRUE(IsGeneralServingIn(officer, game.Country(0)));
        presenter.events.clear();
    }
}

TEST_F(SuccessionTest, NoRebellionWithoutAFreeSlot) {
    // A slot counts as taken when it has a ruler, so giving the slots from 2 on a ruler pointer
    // leaves no place for the rebel; the call then returns false and the country keeps its owner.
    for (uint8_t i = 2; i < INFLUENCE_COUNT; ++i)
        game.Influence(i)->ruler = game.Influence(0)->ruler;
    SGeneralData* governor = AddServing(game, 5, ours, game.Country(2), 60);
    EXPECT_FALSE(FoundRebelInfluence(game, game.Country(2), governor));
    EXPECT_EQ(game.Country(2)->owner, 0);
}

}  // namespace

namespace {

// The year change kills doomed rulers through the succession rules: a lone ruler's influence ends, a ruler
// with officers leaves a successor; the lists stay whole.
TEST(SuccessionAtYearChangeTest, DoomedRulersDieAndPassTheirInfluenceOn) {
    CRunningGame game;
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    BuildComputerCampaign(game, 41, 1);  // every influence rules one country alone
    SGeneralData* lone = game.Influence(5)->ruler;
    SInfluenceData* withOfficer = game.Influence(6);
    SGeneralData* oldRuler = withOfficer->ruler;
    SGeneralData* officer = AddServing(game, 900, withOfficer, game.Country(6));
    lone->flags |= GENERAL_FLAG_DOOMED;
    oldRuler->flags |= GENERAL_FLAG_DOOMED;
    // Starting from month 12, the month change also crosses the year, which is when doomed rulers
    // die.
    game.calendar.month = 12;
    game.SeedRulesRandom(5);
    RunMonthChange(game);
    EXPECT_EQ(game.Influence(5)->ruler, nullptr);
    EXPECT_EQ(game.Country(5)->owner, NO_INFLUENCE);
    EXPECT_EQ(withOfficer->ruler, officer);
    EXPECT_EQ(game.Country(6)->governor, officer);
    EXPECT_EQ(oldRuler->status, GENERAL_STATUS_DEAD);
    // The campaign began with 41 influences. Losing influence 5 leaves 40, while influence 6 still
    // counts because it gets a successor.
    EXPECT_EQ(game.calendar.presentInfluences, 40);
    EXPECT_EQ(CheckListConsistency(game), "");
}

}  // namespace

namespace {

TEST_F(SuccessionTest, TheDefeatEndingShowsTheInfluenceAsItStood) {
    SGeneralData* ruler = ours->ruler;
    game.turn.humanFlags[0] = 1;
    EXPECT_THROW(KillRuler(game, ruler), CHeadlessGameFlow::CGameEnded);
    EXPECT_TRUE(presenter.Has("ending:1:0:200"));
    // The ending needs the influence from before it was dissolved: the presenter's record still
    // has ruler and first country, although the live one has lost its ruler by the time the
    // exception arrives here.
    ASSERT_TRUE(presenter.endingRecord.has_value());
    EXPECT_EQ(presenter.endingRecord->ruler, ruler);
    EXPECT_EQ(presenter.endingRecord->firstCountry, game.Country(0));
    EXPECT_EQ(ours->ruler, nullptr);  // the record itself is cleared
}

TEST_F(SuccessionTest, TheHeirLosesEverySecretMark) {
    SGeneralData* heir = AddServing(game, 6, ours, game.Country(0), 90);
    heir->flags = GENERAL_FLAG_SLEEPER | GENERAL_FLAG_SLEEPER_CONTACTED | GENERAL_FLAG_STIRRED |
                  GENERAL_FLAG_EXPOSED_SLEEPER | GENERAL_FLAG_SAFE_CONDUCT;
    heir->busy = 0x32;
    heir->sleeperFor = 1;
    KillRuler(game, ours->ruler);
    ASSERT_EQ(ours->ruler, heir);
    // Safe conduct is the one flag of the five that survives. Of busy's 0x32 the upper digit 3 is
    // cleared and the lower digit 2 stays, giving 0x02.
    EXPECT_EQ(heir->flags, GENERAL_FLAG_SAFE_CONDUCT);
    EXPECT_EQ(heir->busy, 0x02);
    EXPECT_EQ(heir->sleeperFor, NO_INFLUENCE);
}

TEST_F(SuccessionTest, AnEndedInfluenceLeavesTheBattlesItHelpedIn) {
    // Country 2 of a third influence is besieged by theirs; ours helps the defender, with one unit on the
    // field and one still on its way.
    SInfluenceData* third = NewInfluence(game, 2, NewGeneral(game, 2), game.Country(2));
    SCountryData* besieged = game.Country(2);
    besieged->attacker = 1;
    const auto [onField, coming] = HelpDefenderInCarriedBattle(game, besieged, ours, game.Country(0), 7);
    const SCarriedBattleData* carried = game.CarriedBattle(2);
    KillRuler(game, ours->ruler);
    ASSERT_EQ(ours->ruler, nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER_ALLY].influence, nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER_ALLY].units, nullptr);
    EXPECT_EQ(carried->supplies.allyUnits[0], nullptr);
    EXPECT_EQ(carried->sides[BATTLE_SIDE_DEFENDER].influence, third);
    // Neither of the two generals out in the battle was taken as heir, so the influence ended.
    // They become free generals in country 2, where the battle is, not in the country they came
    // from.
    for (SGeneralData* g : {onField, coming}) {
        EXPECT_EQ(g->status, GENERAL_STATUS_FREE);
        EXPECT_EQ(g->influence, NO_INFLUENCE);
        EXPECT_TRUE(IsGeneralInList(besieged->freeGenerals, g));
    }
}

TEST(SuccessionAtYearChangeTest, ADoomedRulerLivesWhileHelpingInAnotherCountrysBattle) {
    CRunningGame game;
    CRecordingPresenter presenter;
    game.SetPorts({.presenter = &presenter});
    BuildComputerCampaign(game, 41, 1);
    // Influence 5 helps the defender of country 7, which influence 8 besieges; influence 6 itself besieges
    // country 9.
    game.Country(7)->attacker = 8;
    game.CarriedBattle(7)->sides[BATTLE_SIDE_DEFENDER_ALLY].influence = game.Influence(5);
    game.Country(9)->attacker = 6;
    game.CarriedBattle(9)->sides[BATTLE_SIDE_ATTACKER].influence = game.Influence(6);
    SGeneralData* helper = game.Influence(5)->ruler;
    SGeneralData* besieger = game.Influence(6)->ruler;
    // Both rulers carry the doomed mark, but helping on the defender's side in another country's
    // battle puts the death off and leaves the mark set. Leading a siege of one's own gives no
    // such delay.
    helper->flags |= GENERAL_FLAG_DOOMED;
    besieger->flags |= GENERAL_FLAG_DOOMED;
    game.calendar.month = 12;
    game.SeedRulesRandom(5);
    RunMonthChange(game);
    EXPECT_EQ(game.Influence(5)->ruler, helper);
    EXPECT_NE(helper->flags & GENERAL_FLAG_DOOMED, 0);
    EXPECT_EQ(game.Country(5)->owner, 5);
    EXPECT_NE(game.Influence(6)->ruler, besieger);
    EXPECT_EQ(besieger->birthYear, 0);  // buried
}

}  // namespace
