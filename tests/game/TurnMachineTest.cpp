#include "ListConsistency.h"
#include "SyntheticCampaign.h"

#include "game/AttackStart.h"
#include "game/CGameUnwind.h"
#include "game/CHeadlessFramePump.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CHeadlessHumanTurn.h"
#include "game/CRecordingPresenter.h"
#include "game/Calendar.h"
#include "game/CountryTurn.h"
#include "game/TurnMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace kvtest;

// Battle stage that fights nothing: it counts each call, notes the besieged country and reports
// the outcome the test has set beforehand.
class CScriptedBattles : public IBattleStage {
public:
    void RunHexBattle(CRunningGame& game) override {
        ++hexBattles;
        countries.push_back(game.IndexOf(game.battle.country));
        game.battle.outcome = outcome;
        // Anything above 3 gives winner 0 and any other decided outcome gives winner 1, so outcome
        // 5 yields winner 0 and outcome 3 yields winner 1. An undecided outcome leaves the winner
        // undecided too.
        game.battle.winner = outcome == BATTLE_UNDECIDED ? BATTLE_UNDECIDED : (outcome > 3 ? 0 : 1);
    }
    // Automatic battles go into the same counter and country list, so hexBattles is the total of
    // both kinds.
    void RunAutoBattle(CRunningGame& game) override { RunHexBattle(game); }

    // Undecided by default, so a fought battle is carried over again unless the test sets another
    // outcome.
    uint8_t outcome = BATTLE_UNDECIDED;
    int hexBattles = 0;
    std::vector<uint8_t> countries;
};

// The game and its ports are members, so the callbacks and recorded events live as long as the
// test. General numbers follow the influence number: influence n uses 10 n and 10 n + 1, which
// leaves numbers such as 5, 6 and 7 free for extra generals.
class TurnMachineTest : public ::testing::Test {
protected:
    // Table-driven tests call this again for every case. It rebuilds the tables, turn state and
    // calendar and sets running again, but it leaves phase, subPhase, options, recorded events and
    // the port counters alone, so those tests must reset what they depend on.
    void SetUp() override {
        InitEmptyCampaign(game);
        game.SetPorts({.pump = &pump, .presenter = &presenter, .humanTurn = &human, .flow = &flow, .battles = &battles});
        game.running = true;
    }

    // Influence n with its ruler (general 10 n) governing country n and a second general.
    SInfluenceData* AddRulerWithCountry(uint8_t n, uint8_t ambition = 50) {
        // The ruler is attached before the second general, so he heads the country's list and
        // governor->next reaches the other man.
        SGeneralData* ruler = NewGeneral(game, static_cast<uint16_t>(10 * n));
        ruler->ambition = ambition;
        SInfluenceData* influence = NewInfluence(game, n, ruler, game.Country(n));
        AddServing(game, static_cast<uint16_t>(10 * n + 1), influence, game.Country(n));
        return influence;
    }
    // A ruler without a country: passing null skips the attachment to a country's list, so
    // location alone says where he is. He has no second general.
    SInfluenceData* AddWanderer(uint8_t n, uint8_t location) {
        SInfluenceData* influence = NewInfluence(game, n, NewGeneral(game, static_cast<uint16_t>(10 * n)), nullptr);
        influence->location = location;
        return influence;
    }
    bool Done(uint8_t country) { return IsCountryTurnDone(game.Country(country)); }

    CRunningGame game;
    CHeadlessFramePump pump;
    CRecordingPresenter presenter;
    CHeadlessHumanTurn human;
    CHeadlessGameFlow flow;
    CScriptedBattles battles;
};

// Runs exactly one step from each phase, sub-phase and option combination. Every case has the same
// rulers, wanderer and waiting battle, so the flags in a row tell which part of the month ran and,
// just as much, that the other parts did not.
TEST_F(TurnMachineTest, TransitionTable) {
    struct Case {
        const char* name;
        uint8_t phase, subPhase, options, turnFlags;
        uint8_t nextPhase, nextSubPhase, nextOptions;
        bool monthChanged, countryActed, wanderersRan, battleFought, ended;
    };
    // The option bits are written as numbers: by the case names 0x20 belongs to a load, 0x40 to
    // the growth pause and 0x80 to a save in the wandering pass. Bit 0x20 must outlive the skipped
    // month change, because pass 0 still needs it to resume, and 0x80 must outlive the skipped
    // pass 0 for pass 1; each is cleared by the pass that uses it.
    const Case cases[] = {
        {"month change", 0, 0, 0, 0, 1, 0, 0, true, false, false, false, false},
        {"month change skipped after a load", 0, 0, 0x20, 0, 1, 0, 0x20, false, false, false, false, false},
        {"growth pause ends with the month", 0, 0, 0x40, 0, 1, 0, 0, true, false, false, false, false},
        {"pass 0", 1, 0, 0, 0, 1, 1, 0, false, true, false, false, false},
        {"pass 0 resumed after a load", 1, 0, 0x20, 0, 1, 1, 0, false, true, false, false, false},
        {"pass 0 skipped after a wandering-pass save", 1, 0, 0x80, 0, 1, 1, 0x80, false, false, false, false, false},
        {"pass 1", 1, 1, 0, 0, 2, 0, 0, false, false, true, false, false},
        {"pass 1 resumed", 1, 1, 0xA0, 0, 2, 0, 0, false, false, true, false, false},
        {"end of turn", 2, 0, 0, 0, 0, 0, 0, false, false, false, true, false},
        {"game over in pass 0", 1, 0, 0, TURN_FLAG_GAME_OVER, 0, 0, 0, false, false, false, false, true},
        {"game over in pass 1", 1, 1, 0, TURN_FLAG_GAME_OVER, 0, 0, 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves done marks, a changed calendar and possibly running set to
        // false, so the campaign is built afresh before the recorders are emptied by hand.
        SetUp();
        presenter.events.clear();
        battles.hexBattles = 0;
        flow.endingsPosted = 0;
        AddRulerWithCountry(0);
        AddRulerWithCountry(2);
        AddWanderer(1, 3);
        BuildTurnOrder(game);
        // An attack already marked as carried over is fought at the next end of turn. Without the
        // flag that step would only take note of it, and the battle column would stay false.
        game.Country(7)->attacker = 0;
        game.Country(7)->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;
        game.phase = c.phase;
        game.subPhase = c.subPhase;
        game.options.options = c.options;
        game.turn.turnFlags = c.turnFlags;

        RunTurnStep(game);

        EXPECT_EQ(game.phase, c.nextPhase);
        EXPECT_EQ(game.subPhase, c.nextSubPhase);
        EXPECT_EQ(game.options.options, c.nextOptions);
        // The campaign starts at month 0, so any other value means the month change ran.
        EXPECT_EQ(game.calendar.month != 0, c.monthChanged);
        EXPECT_EQ(Done(0) && Done(2), c.countryActed);
        EXPECT_EQ(presenter.Has("view:wander"), c.wanderersRan);
        EXPECT_EQ(battles.hexBattles == 1, c.battleFought);
        EXPECT_EQ(flow.endingsPosted == 1, c.ended);
        EXPECT_EQ(game.running, !c.ended);
        // Only the case that skips pass 0 meets this condition. The AND of two bytes is 255 only
        // if both are 255, so one check covers the pair.
        if ((c.options & 0x80) != 0 && c.subPhase == 0) {
            EXPECT_EQ(game.options.keptBytes[0] & game.options.keptBytes[1], 255);
        }
    }
}

// Checks which rulers get this turn's strong mark. With nine influences there are three marks, and
// ambitions 90, 80 and 70 take them at numbers 1, 6 and 3. Base marks count towards the number:
// with a base mark on ambition 10 and two marks to give, only one is left, and it goes to ambition
// 90.
TEST_F(TurnMachineTest, StrongMarks) {
    struct Case {
        const char* name;
        std::vector<uint8_t> ambitions;
        std::vector<uint8_t> baseMarks;
        bool human;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"4 influences: 2", {10, 90, 50, 70}, {0, 0, 0, 0}, false, {0, 1, 0, 1}},
        {"5 influences: 2", {10, 90, 50, 70, 20}, {0, 0, 0, 0, 0}, false, {0, 1, 0, 1, 0}},
        {"9 influences: 3",
         {10, 90, 50, 70, 20, 30, 80, 40, 60},
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         false,
         {0, 1, 0, 1, 0, 0, 1, 0, 0}},
        {"base marks kept and topped up", {10, 90, 50, 70}, {1, 0, 0, 0}, false, {1, 1, 0, 0}},
        {"too many base marks: lowest ambitions unmarked", {10, 90, 50, 70}, {1, 1, 1, 0}, false, {0, 1, 1, 0}},
        {"equal ambitions: the lower number first", {50, 50, 50, 50}, {0, 0, 0, 0}, false, {1, 1, 0, 0}},
        {"a human game copies the base marks", {10, 90, 50, 70}, {1, 0, 1, 0}, true, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The influence number equals the index in the case's lists, so ambitions, base marks and
        // expected marks line up. influenceByte2 holds the base mark.
        for (size_t i = 0; i < c.ambitions.size(); ++i)
            AddRulerWithCountry(static_cast<uint8_t>(i), c.ambitions[i])->influenceByte2 = c.baseMarks[i];
        AddWanderer(30, 35);  // without countries: never counted
        // Set beforehand so that the last check proves a stale mark is cleared, not merely that
        // none was given.
        game.Influence(30)->strongMarkThisTurn = 1;
        // A single human ruler is enough to make it a human game, where the base marks are taken
        // over as they are.
        game.turn.humanFlags[0] = c.human ? 1 : 0;
        MarkStrongRulers(game);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(game.Influence(static_cast<uint32_t>(i))->strongMarkThisTurn, c.expected[i]) << i;
        EXPECT_EQ(game.Influence(30)->strongMarkThisTurn, 0);
    }
}

// A load in the middle of pass 0 must not let influences act twice. Positions 0 and 1 count as
// finished before the save, so their countries stay without a done mark while positions 2 and 3
// act.
TEST_F(TurnMachineTest, ResumesPassZeroAtTheSavedPosition) {
    for (uint8_t n = 0; n < 4; ++n)
        AddRulerWithCountry(n);
    BuildTurnOrder(game);
    const SInfluenceData* third = game.turn.turnOrder[2];
    game.turn.mainPassPosition = 2;
    ResumeAfterLoad(game);
    const uint8_t month = game.calendar.month;
    RunTurnStep(game);  // the month change is skipped
    EXPECT_EQ(game.calendar.month, month);
    EXPECT_EQ(game.phase, TURN_PHASE_RULERS_ACT);
    RunTurnStep(game);  // pass 0 from position 2
    for (int position = 0; position < 4; ++position) {
        const SCountryData* country = game.turn.turnOrder[position]->firstCountry;
        EXPECT_EQ(IsCountryTurnDone(country), position >= 2) << position;
    }
    EXPECT_EQ(game.options.options & OPTION_RESUME_AFTER_LOAD, 0);
    EXPECT_NE(third, nullptr);
}

// Resumes a save made in the wandering pass: both the month change and pass 0 have to be passed
// over before pass 1 goes on.
TEST_F(TurnMachineTest, ResumesPassOneWithoutCountryRulers) {
    AddRulerWithCountry(0);
    AddWanderer(3, 10);
    AddWanderer(6, 11);
    game.turn.humanFlags[3] = 1;
    game.turn.humanFlags[6] = 2;
    BuildTurnOrder(game);
    std::vector<uint8_t> wanderTurns;
    human.wanderTurn = [&](CRunningGame& g) {
        wanderTurns.push_back(g.IndexOf(g.turn.currentInfluence));
        EXPECT_EQ(g.commandCountry, g.turn.currentCountry);
    };
    // This position is an influence number, not an index into the turn order: starting at 5 passes
    // influence 3 by and lets 6 act.
    game.turn.wanderingPassPosition = 5;
    game.options.options |= OPTION_SAVED_WANDERING;
    ResumeAfterLoad(game);
    RunTurnStep(game);
    RunTurnStep(game);  // pass 0 is skipped
    EXPECT_FALSE(Done(0));
    EXPECT_EQ(game.subPhase, RULER_PASS_WANDERING);
    RunTurnStep(game);  // pass 1 from influence 5
    EXPECT_EQ(wanderTurns, (std::vector<uint8_t>{6}));
    EXPECT_EQ(game.options.options & (OPTION_SAVED_WANDERING | OPTION_RESUME_AFTER_LOAD), 0);
    EXPECT_EQ(game.phase, TURN_PHASE_END_OF_TURN);
    EXPECT_EQ(game.commandCountry, nullptr);
    // The next month runs both passes in full.
    RunTurnStep(game);
    // The four steps are the end of turn, the month change, pass 0 and pass 1. Influence 3 acts
    // this time, so the saved position 5 no longer applies.
    RunTurnStep(game);
    RunTurnStep(game);
    RunTurnStep(game);
    EXPECT_TRUE(Done(0));
    EXPECT_EQ(wanderTurns, (std::vector<uint8_t>{6, 3, 6}));
}

// Leaving the game by an exception in the middle of a human's command phase must keep the position
// needed to resume, undo the temporary command state and leave the country lists whole.
TEST_F(TurnMachineTest, UnwindFromAFramePumpLeavesAResumableState) {
    for (uint8_t n = 0; n < 4; ++n)
        AddRulerWithCountry(n);
    game.turn.humanFlags[2] = 1;
    BuildTurnOrder(game);
    game.phase = TURN_PHASE_RULERS_ACT;
    // Influence 2 is a human: his command phase pumps, and the unwind comes from inside it.
    int humanFrames = 0;
    human.commandFrame = [&](CRunningGame& g) {
        EXPECT_TRUE(g.commandPhase);
        // The turn ends only at the third frame, so an unwind at the second finds it unfinished.
        if (++humanFrames == 3)
            EndCountryTurn(g, g.turn.currentCountry);
    };
    int humanPosition = 0;
    // The place of influence 2 comes from BuildTurnOrder, so it is looked up rather than assumed.
    // At position 2, for example, the unwind comes at pump 2 + 1 + 2 = 5.
    while (game.turn.turnOrder[humanPosition] != game.Influence(2))
        ++humanPosition;
    // One pump per influence before it, one at its start, then the command phase's second frame.
    pump.UnwindAtPump(static_cast<uint64_t>(humanPosition) + 1 + 2);
    EXPECT_THROW(RunTurnStep(game), CGameUnwind);

    EXPECT_EQ(game.phase, TURN_PHASE_RULERS_ACT);
    EXPECT_EQ(game.subPhase, RULER_PASS_COUNTRIES);
    EXPECT_EQ(game.turn.mainPassPosition, humanPosition);
    EXPECT_EQ(game.turn.currentInfluence, game.Influence(2));
    // The command state is reset although the step was left by an exception, whereas the pass
    // position and current influence above are kept, since they mark where to go on.
    EXPECT_FALSE(game.commandPhase);
    EXPECT_EQ(game.commandCountry, nullptr);
    EXPECT_FALSE(Done(2));
    EXPECT_EQ(CheckListConsistency(game), "");

    // As after a load of that state: the pass resumes at the human's influence and finishes the month.
    humanFrames = 0;
    // The first step after this is the skipped month change and the second is the rest of pass 0.
    // Influences ahead of the human keep the done marks from the interrupted run.
    ResumeAfterLoad(game);
    RunTurnStep(game);
    RunTurnStep(game);
    for (uint8_t n = 0; n < 4; ++n)
        EXPECT_TRUE(Done(n)) << int(n);
    EXPECT_EQ(humanFrames, 3);
    EXPECT_EQ(game.subPhase, RULER_PASS_WANDERING);
}

// A battle started by a command is fought inside the command phase, between the first and second
// frame, and the same country then goes on with its turn.
TEST_F(TurnMachineTest, HumanCommandPhaseWithABattle) {
    SInfluenceData* ours = AddRulerWithCountry(0);
    AddRulerWithCountry(2);
    game.turn.humanFlags[0] = 1;
    BuildTurnOrder(game);
    game.Country(2)->attacker = 255;
    // A decided outcome, so the attack is settled and the attacker cleared instead of being
    // carried over.
    battles.outcome = 3;
    int frames = 0;
    human.commandFrame = [&](CRunningGame& g) {
        ++frames;
        EXPECT_TRUE(g.commandPhase);
        EXPECT_EQ(g.commandCountry, g.Country(0));
        if (frames == 1) {
            // A war started by a command: the battle is fought before the country goes on.
            g.battle.country = g.Country(2);
            g.Country(2)->attacker = 0;
            g.turn.turnFlags |= TURN_FLAG_BATTLE_PENDING;
        } else if (frames == 2) {
            EndCountryTurn(g, g.Country(0));
        }
    };
    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(battles.countries, (std::vector<uint8_t>{2}));
    EXPECT_EQ(game.Country(2)->attacker, NO_INFLUENCE);  // settled
    EXPECT_EQ(game.turn.turnFlags & TURN_FLAG_BATTLE_PENDING, 0);
    EXPECT_FALSE(game.commandPhase);
    EXPECT_TRUE(presenter.Has("se:25"));
    // The panels are shown once, even though the battle interrupts the phase.
    EXPECT_EQ(presenter.Count("commandpanels:show"), 1u);
    // The message line is cleared at the end of the human's turn (the computer's country may act after it).
    const auto& events = presenter.events;
    // Searching backwards finds the last panel event, and rfind with position 0 matches only at
    // the start of the string. The base() of a reverse iterator points just past the element
    // found, so the next search sees only events after it and the order is checked too.
    const auto lastPanels = std::find_if(events.rbegin(), events.rend(), [](const std::string& e) {
        return e.rfind("commandpanels:", 0) == 0;
    });
    ASSERT_NE(lastPanels, events.rend());
    EXPECT_NE(std::find(lastPanels.base(), events.end(), std::string("line:")), events.end());
    EXPECT_TRUE(game.modified);
    EXPECT_NE(ours, nullptr);
}

// When the ruler falls during his own turn, his remaining countries are dropped for this pass, but
// later influences still act.
TEST_F(TurnMachineTest, DeathInPassZeroSkipsTheRestOfThatInfluence) {
    SInfluenceData* ours = AddRulerWithCountry(0);
    AddServing(game, 5, ours, game.Country(1));  // a second country
    AddRulerWithCountry(2);
    game.turn.humanFlags[0] = 1;
    BuildTurnOrder(game);
    int frames = 0;
    human.commandFrame = [&](CRunningGame& g) {
        ++frames;
        // EndCountryTurn is deliberately not called, so the flag alone has to end the command
        // phase.
        g.turn.currentInfluence->flags |= INFLUENCE_FLAG_TURN_INTERRUPTED;  // the ruler fell
    };
    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    EXPECT_EQ(frames, 1);
    EXPECT_FALSE(Done(0));
    EXPECT_FALSE(Done(1));  // never reached
    EXPECT_TRUE(Done(2));   // the next influence still acts
    // The pass clears the flag itself; left set, it could cut short a later turn of the same
    // influence.
    EXPECT_EQ(ours->flags & INFLUENCE_FLAG_TURN_INTERRUPTED, 0);
}

// A change to the country list makes the walk start over from the first country. Done marks keep
// countries that have acted from acting twice, so the turns are 0, 1, 6 and not 0, 1, 0, 1, 6.
TEST_F(TurnMachineTest, ChangedCountryListRestartsTheCountryLoop) {
    SInfluenceData* ours = AddRulerWithCountry(0);
    AddServing(game, 5, ours, game.Country(1));
    AddServing(game, 6, ours, game.Country(6));
    game.turn.humanFlags[0] = 1;
    BuildTurnOrder(game);
    std::vector<uint8_t> turns;
    std::vector<uint8_t> focusAtLastTurn;
    human.commandFrame = [&](CRunningGame& g) {
        const uint8_t country = g.IndexOf(g.turn.currentCountry);
        turns.push_back(country);
        if (country == 1)
            g.turn.currentInfluence->flags |= INFLUENCE_FLAG_COUNTRIES_CHANGED;  // a country gained or lost
        // Read while country 6 acts, after the restart. A walk that appended to the old entries
        // would have 0, 1, 0 here, so the expected 0, 1, 6 shows that the focus entries are filled
        // again from the start.
        if (country == 6)
            focusAtLastTurn.assign(g.turn.countryFocus, g.turn.countryFocus + 3);
        EndCountryTurn(g, g.turn.currentCountry);
    };
    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    EXPECT_EQ(turns, (std::vector<uint8_t>{0, 1, 6}));
    // Restarted at the first country (0), passing the done ones (1) on to 6.
    EXPECT_EQ(focusAtLastTurn, (std::vector<uint8_t>{0, 1, 6}));
    EXPECT_EQ(ours->flags & INFLUENCE_FLAG_COUNTRIES_CHANGED, 0);
}

// A country chain that loops must neither hang the pass nor give a country a second turn.
TEST_F(TurnMachineTest, CyclicCountryChainStillEndsEveryWalk) {
    SInfluenceData* ours = AddRulerWithCountry(0);
    AddServing(game, 5, ours, game.Country(1));
    AddRulerWithCountry(2);
    game.turn.humanFlags[0] = 1;
    BuildTurnOrder(game);
    // Done after BuildTurnOrder, which relinks the chain. With no null at the end, a walk that
    // stops only on null would never return.
    game.Country(1)->nextCountry = game.Country(0);  // a damaged chain: 0, 1, 0, 1, ...
    std::vector<uint8_t> turns;
    human.commandFrame = [&](CRunningGame& g) {
        turns.push_back(g.IndexOf(g.turn.currentCountry));
        EndCountryTurn(g, g.turn.currentCountry);
    };
    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    EXPECT_EQ(turns, (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(Done(2));  // the pass went on to the next influence

    // No war, so no country of the loop can help: the search still ends, with nothing found.
    game.battle.country = nullptr;
    // Nothing found means a count of 0 and a null in the first slot of the shared list.
    EXPECT_EQ(CollectHelpingCountries(game, ours, false), 0);
    EXPECT_EQ(game.lists.countries[0], nullptr);
}

// The delegated flag takes a country out of the human's hands for the pass: his callback sees
// country 0 only, yet country 1 still ends its turn.
TEST_F(TurnMachineTest, DelegatedHumanCountryIsRunByTheComputer) {
    AddRulerWithCountry(0);
    game.turn.humanFlags[0] = 1;
    SInfluenceData* ours = game.Influence(0);
    SGeneralData* officer = AddServing(game, 7, ours, game.Country(1));
    game.Country(1)->countryFlags |= COUNTRY_FLAG_DELEGATED;
    BuildTurnOrder(game);
    std::vector<uint8_t> humanTurns;
    human.commandFrame = [&](CRunningGame& g) {
        humanTurns.push_back(g.IndexOf(g.turn.currentCountry));
        EndCountryTurn(g, g.turn.currentCountry);
    };
    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    EXPECT_EQ(humanTurns, (std::vector<uint8_t>{0}));
    EXPECT_TRUE(Done(1));
    EXPECT_NE(officer, nullptr);
}

// An attack passes through three ends of turn: the first only marks it as carried over, the second
// fights it without a decision, and the third settles it and clears both attacker and mark.
TEST_F(TurnMachineTest, AttackIsFoughtAtTheFollowingEndOfTurn) {
    AddRulerWithCountry(0);
    AddRulerWithCountry(2);
    game.Country(2)->attacker = 0;
    game.phase = TURN_PHASE_END_OF_TURN;
    RunTurnStep(game);
    EXPECT_EQ(battles.hexBattles, 0);  // only seen
    EXPECT_NE(game.Country(2)->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE, 0);
    EXPECT_FALSE(presenter.Has("notice:"));

    // Each end of turn moves the phase on to the month change, so it is set back by hand to repeat
    // the step without months passing between.
    game.phase = TURN_PHASE_END_OF_TURN;
    RunTurnStep(game);  // undecided: carried over again, the command view comes back
    EXPECT_EQ(battles.hexBattles, 1);
    EXPECT_TRUE(presenter.Has("notice:"));
    // The fixture gives country n battle music 200 + n, so 202 belongs to the besieged country 2.
    EXPECT_TRUE(presenter.Has("bgm:202"));
    EXPECT_TRUE(presenter.Has("view:command"));
    EXPECT_EQ(game.Country(2)->attacker, 0);

    // Decided, with winner 0, so nothing is carried over this time.
    battles.outcome = 5;
    game.phase = TURN_PHASE_END_OF_TURN;
    RunTurnStep(game);
    EXPECT_EQ(battles.hexBattles, 2);
    EXPECT_EQ(game.Country(2)->attacker, NO_INFLUENCE);
    EXPECT_EQ(game.Country(2)->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE, 0);
}

// A game built without a battle stage fights nothing: the battle waits, carried over, and nothing crashes.
TEST_F(TurnMachineTest, WithoutABattleStageBattlesAreCarriedOverUnfought) {
    // Replaces the ports given in SetUp; the battles member is left out, so the game has no battle
    // stage.
    game.SetPorts({.pump = &pump, .presenter = &presenter, .humanTurn = &human, .flow = &flow});
    AddRulerWithCountry(0);
    AddRulerWithCountry(2);
    game.Country(2)->attacker = 0;
    // Two rounds are needed: the first only marks the attack, and the second is the one that would
    // fight it.
    for (int turn = 0; turn < 2; ++turn) {
        game.phase = TURN_PHASE_END_OF_TURN;
        RunTurnStep(game);
    }
    EXPECT_EQ(battles.hexBattles, 0);
    EXPECT_EQ(game.Country(2)->attacker, 0);
    EXPECT_NE(game.Country(2)->countryFlags & COUNTRY_FLAG_CARRIED_BATTLE, 0);
}

// Checks the year passed to the ending when one influence holds every country. With the calendar
// at 200 it is 201 if yearTurned is 0, and stays 200 if yearTurned is 1, so a year already counted
// is not added twice.
TEST_F(TurnMachineTest, VictoryEndingYear) {
    for (int yearTurned = 0; yearTurned < 2; ++yearTurned) {
        SCOPED_TRACE(yearTurned);
        // The phase is not reset here; the second round relies on the first having ended at the
        // month change, which is checked below.
        SetUp();
        presenter.events.clear();
        flow.endingsPosted = 0;
        SInfluenceData* winner = AddRulerWithCountry(4);
        // Numbers from 100 up stay clear of the ruler and his second man, 40 and 41. Country 4 is
        // left out because he already governs it.
        for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
            if (c != 4)
                AddServing(game, static_cast<uint16_t>(100 + c), winner, game.Country(c));
        }
        game.calendar.year = 200;
        game.calendar.yearTurned = static_cast<uint8_t>(yearTurned);
        // Unification is found here and only raises the game-over flag, with the month still 0.
        // The ending is shown and posted by the following step.
        RunTurnStep(game);  // the month change finds the land unified
        EXPECT_NE(game.turn.turnFlags & TURN_FLAG_GAME_OVER, 0);
        EXPECT_EQ(game.calendar.month, 0);
        RunTurnStep(game);
        const std::string expected = "ending:0:4:" + std::to_string(yearTurned == 0 ? 201 : 200);
        EXPECT_TRUE(presenter.Has(expected));
        EXPECT_FALSE(game.running);
        EXPECT_EQ(flow.endingsPosted, 1);
        EXPECT_EQ(game.phase, TURN_PHASE_MONTH_CHANGE);
        EXPECT_TRUE(presenter.Has("stopbgm"));
    }
}

// Of three human wanderers only influence 3 acts at first: 1 is at a country under attack and 2
// has just given up his countries.
TEST_F(TurnMachineTest, WanderersSkipAndAct) {
    AddWanderer(1, 8);
    AddWanderer(2, 9);
    AddWanderer(3, 10);
    game.turn.humanFlags[1] = 1;
    game.turn.humanFlags[2] = 2;
    game.turn.humanFlags[3] = 3;
    game.Country(8)->attacker = 5;                                     // location under attack
    game.Influence(2)->flags |= INFLUENCE_FLAG_GAVE_UP_COUNTRIES;      // gave up his countries this month
    std::vector<uint8_t> turns;
    human.wanderTurn = [&](CRunningGame& g) { turns.push_back(g.IndexOf(g.turn.currentInfluence)); };
    RunWanderingRulersPass(game);
    EXPECT_EQ(turns, (std::vector<uint8_t>{3}));
    EXPECT_EQ(game.Influence(2)->flags & INFLUENCE_FLAG_GAVE_UP_COUNTRIES, 0);
    EXPECT_EQ(presenter.Count("view:wander"), 1u);
    EXPECT_EQ(presenter.events.back(), "view:command");
    // The flag of influence 2 was used up by the first pass, so he acts now, while the attack on
    // country 8 still stands and keeps 1 out. The turns 2 and 3 are added to the earlier 3.
    RunWanderingRulersPass(game);
    EXPECT_EQ(turns, (std::vector<uint8_t>{3, 2, 3}));
}

// The mark is tied to a scope: its constructor sets the saved-wandering option if the current
// influence is a wanderer, and its destructor takes it away. The inner braces therefore decide
// when each check sees the option.
TEST_F(TurnMachineTest, WanderingSaveMark) {
    AddRulerWithCountry(0);
    SInfluenceData* wanderer = AddWanderer(1, 4);
    game.turn.currentInfluence = game.Influence(0);
    {
        CWanderingSaveMark mark(game);
        EXPECT_EQ(game.options.options & OPTION_SAVED_WANDERING, 0);
    }
    game.turn.currentInfluence = wanderer;
    {
        CWanderingSaveMark mark(game);
        EXPECT_NE(game.options.options & OPTION_SAVED_WANDERING, 0);
    }
    EXPECT_EQ(game.options.options & OPTION_SAVED_WANDERING, 0);
}

// Influences are ordered from weakest to strongest, here by soldiers 0, 900 and 5000, with null
// after the last. Within an influence the chain of countries is relinked as well.
TEST_F(TurnMachineTest, TurnOrderWeakestFirstAndCountriesByGovernor) {
    SInfluenceData* strong = AddRulerWithCountry(0);
    AddRulerWithCountry(1);
    AddRulerWithCountry(2);
    // governor->next is the second general of each country; influence 1 keeps its men without
    // soldiers and so comes first.
    game.Country(0)->governor->next->soldiers = 5000;
    game.Country(2)->governor->next->soldiers = 900;
    // The strong one's other countries: governors of average 30, 80, 60.
    AddServing(game, 40, strong, game.Country(5), 30);
    AddServing(game, 41, strong, game.Country(6), 80);
    AddServing(game, 42, strong, game.Country(7), 60);
    BuildTurnOrder(game);
    EXPECT_EQ(game.turn.turnOrder[0], game.Influence(1));
    EXPECT_EQ(game.turn.turnOrder[1], game.Influence(2));
    EXPECT_EQ(game.turn.turnOrder[2], strong);
    EXPECT_EQ(game.turn.turnOrder[3], nullptr);
    EXPECT_EQ(strong->strength, 20 + 50 + 30);
    std::vector<uint8_t> chain;
    for (const SCountryData* c = strong->firstCountry; c != nullptr; c = c->nextCountry)
        chain.push_back(game.IndexOf(c));
    // The ruler's country 0 leads although his average is only 50; the others follow by falling
    // governor average: 80, 60, 30.
    EXPECT_EQ(chain, (std::vector<uint8_t>{0, 6, 7, 5}));
    EXPECT_EQ(CheckListConsistency(game), "");
}

// Two games built alike and given the same seed must stay identical, both in state and in
// everything shown.
TEST(CampaignDeterminismTest, SameSeedSameGameSideBySide) {
    CRunningGame a;
    CRunningGame b;
    CRecordingPresenter shownA;
    CRecordingPresenter shownB;
    // Only a presenter is connected, so battles have no stage and wait as carried over.
    a.SetPorts({.presenter = &shownA});
    b.SetPorts({.presenter = &shownB});
    BuildComputerCampaign(a, 20, 12);
    BuildComputerCampaign(b, 20, 12);
    // Seeded after the build, whose own generator starts from a fixed value, so both games begin
    // with the same tables and the same draws.
    a.SeedRulesRandom(2024);
    b.SeedRulesRandom(2024);
    // The games take turns step by step, so state shared between them by mistake could show up as
    // a difference.
    for (int step = 0; step < 4 * 24; ++step) {  // four steps a month
        RunTurnStep(a);
        RunTurnStep(b);
    }
    // The checksum takes links as record numbers, since the two games' pointers differ. Comparing
    // the events as well catches games that differ on the way but end alike.
    EXPECT_EQ(StateChecksum(a), StateChecksum(b));
    EXPECT_EQ(shownA.events, shownB.events);
    // 96 steps make 24 months, which leads from month 0 of year 200 into year 202.
    EXPECT_EQ(a.calendar.year, 202);
    EXPECT_EQ(CheckListConsistency(a), "");
}

}  // namespace
