/*
 * Runs a few turn steps and single calls with a message table of its own, then looks for the
 * finished texts among the presenter's recorded events. The table's short lines show which message
 * number a rule picked and in what order it filled in names and numbers. The campaign therefore
 * needs a ruler with a country, a wanderer and a carried battle, one for each kind of text.
 */
#include "ScopedMessageTable.h"
#include "SyntheticCampaign.h"

#include "game/CHeadlessHumanTurn.h"
#include "game/CRecordingPresenter.h"
#include "game/Calendar.h"
#include "game/CountryTurn.h"
#include "game/RuleFormulas.h"
#include "game/TurnMachine.h"

#include <gtest/gtest.h>

namespace {

using namespace kvtest;

// The battle the end of turn announces is left undecided: only its announcement matters here.
class CUndecidedBattles : public IBattleStage {
public:
    void RunHexBattle(CRunningGame&) override {}
    void RunAutoBattle(CRunningGame&) override {}
};

// The texts the rules compose from message lines, with a message file of our own.
TEST(RuleMessagesTest, TurnTextsAndPolicyTexts) {
    ScopedMessageTable messages({
        {54, "wander %s"},
        {61, "turn %s %d %s"},
        {201, "ruler governs"},
        {202, "production"},
        {203, "military"},
        {204, "personnel"},
        {586, "battle at %d %s"},
        {1544, "ruler %d: %s"},  // coded message 2000
        {2579, "envoy to %s:"},
        {2580, "ruler to %s:"},
        {46, " refused"},
    });
    ASSERT_TRUE(messages.Loaded());

    CRunningGame game;
    CRecordingPresenter presenter;
    CHeadlessHumanTurn human;
    CUndecidedBattles battles;
    game.SetPorts({.presenter = &presenter, .humanTurn = &human, .battles = &battles});
    InitEmptyCampaign(game);
    SInfluenceData* ours = NewInfluence(game, 0, NewGeneral(game, 0), game.Country(0));
    SGeneralData* officer = AddServing(game, 1, ours, game.Country(3));
    SInfluenceData* wanderer = NewInfluence(game, 1, NewGeneral(game, 10), nullptr);
    // He was created without a country, so his place on the map is set by hand.
    wanderer->location = 7;
    game.turn.humanFlags[0] = 1;
    BuildTurnOrder(game);
    // The attacker and the flag together leave a battle to announce in country 2. The notice
    // counts countries from 1 and so says 3.
    game.Country(2)->attacker = 0;
    game.Country(2)->countryFlags |= COUNTRY_FLAG_CARRIED_BATTLE;

    game.phase = TURN_PHASE_RULERS_ACT;
    RunTurnStep(game);
    RunTurnStep(game);
    RunTurnStep(game);
    EXPECT_TRUE(presenter.Has("line:ruler 1: G0"));
    EXPECT_TRUE(presenter.Has("line:turn G0 1 C0"));
    EXPECT_TRUE(presenter.Has("line:wander G10"));
    EXPECT_TRUE(presenter.Has("notice:battle at 3 C2"));

    EXPECT_STREQ(GetCountryPolicyText(game, game.Country(0)), "ruler governs");
    EXPECT_STREQ(GetCountryPolicyText(game, game.Country(3)), "");
    game.Country(3)->countryFlags |= COUNTRY_FLAG_DELEGATED | 2;
    EXPECT_STREQ(GetCountryPolicyText(game, game.Country(3)), "military");

    presenter.events.clear();
    game.turn.currentInfluence = ours;
    ReportMissionResult(game, 1, game.Country(0), officer);
    // The envoy is an officer, so the line for envoys is used, with the refusal joined on.
    EXPECT_EQ(presenter.events.back(), "report:envoy to G0: refused");
}

}  // namespace
