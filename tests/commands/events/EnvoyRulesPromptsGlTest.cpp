// The rules' envoy stops and arrivals reach the human ruler's event dialogs through the program's decisions:
// what he clicks is what the mission records.
#include "commands/events/CDlgFoundMessanger.h"
#include "commands/events/CDlgSecretLetter.h"
#include "commands/info/DemoGame.h"
#include "commands/services/CProgramCampaign.h"
#include "game/CRecordingPresenter.h"
#include "game/EnvoyMission.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture that plugs CScreenHumanDecisions in as the rules' decisions port, so a question asked
// inside a mission rule opens a real dialog. Click plays the ruler while the rule function waits
// for its answer, and the tests then compare the fields of game->mission with what was clicked.
class EnvoyRulesPromptsGl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ui.Started()) << ui.Error();
        game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        decisions.game = game.get();
        game->SetPorts({.presenter = &presenter, .decisions = &decisions});
        // Influence 1 sends an alliance letter through the human ruler's state 1.
        game->turn.currentInfluence = game->Influence(1);
        game->turn.currentRuler = game->Influence(1)->ruler;
        game->turn.currentCountry = game->Country(9);
        // Starting from a blank mission leaves facedInfluence, result and answer unset, so what
        // the tests read there later was written by the rules.
        game->mission = SEnvoyMission{};
        game->mission.kind = ENVOY_ALLIANCE;
        game->mission.envoy = game->Country(9)->governor->next;
        game->mission.targetCountry = game->Country(1);
        game->mission.targetInfluence = game->Influence(0);
    }

    // Clicks the panes in turn, each once the slot has shown for some frames, while run() runs.
    bool Click(int32_t slot, const std::vector<std::string>& panes, const std::function<void()>& run) {
        size_t next = 0;
        int seenAt = -1;
        int frames = 0;
        ui.onFrame = [&](int frame) {
            // Ends a run whose dialog never closes: without the throw run() would not come back.
            if (++frames > 600)
                orvik_plume::ThrowUserException();
            if (next == panes.size() || !ui.IsLayoutVisible(slot) || ui.InputPending())
                return;
            if (seenAt < 0)
                seenAt = frame;
            if (frame - seenAt >= 15) {
                // Restarting the wait gives the next pane its own 15 frames, enough for the
                // buttons to change after BTN_VERIFY.
                seenAt = -1;
                ui.ClickPane(slot, panes[next++].c_str());
            }
        };
        run();
        ui.onFrame = nullptr;
        return next == panes.size();
    }

    // Members are destroyed in reverse order, so the game goes first, while the presenter and
    // decisions its ports point to, and the heap, still exist.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    commands::CScreenHumanDecisions decisions;
    std::unique_ptr<CRunningGame> game;
};

TEST_F(EnvoyRulesPromptsGl, TheMessengerReadOrNotIsWhatTheMissionRecords) {
    struct SCase {
        std::vector<std::string> clicks;
        uint8_t result;
    };
    for (const SCase& c : {SCase{{"BTN_PASS"}, 0}, SCase{{"BTN_VERIFY", "BTN_PASS_2"}, ENVOY_PASSED_READ}}) {
        SCOPED_TRACE(c.clicks.back());
        // Both cases share one mission, so the result is cleared; passing unread must leave it 0.
        game->mission.result = 0;
        EXPECT_TRUE(Click(commands::CDlgFoundMessanger::kSlot, c.clicks,
                          [&] { HandleEnvoyStop(*game, game->Country(1)); }));
        EXPECT_EQ(game->mission.facedInfluence, game->Influence(0));
        EXPECT_EQ(game->mission.result, c.result);
    }
}

TEST_F(EnvoyRulesPromptsGl, TheLetterRefusedOnScreenIsRefused) {
    game->mission.answer = 0;
    EXPECT_TRUE(Click(commands::CDlgSecretLetter::kSlot, {"BTN_REFUSE"}, [&] { ResolveEnvoyArrival(*game); }));
    EXPECT_EQ(game->mission.answer, 1);
}

}  // namespace
