// The strategist's question of the envoy commands on the demo layouts: after Yes his dialog stays on screen
// while the envoy rides and is gone before the report; after No it closes and nobody rides.
#include "commands/diplomacy/DiplomacyCommands.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/envoy/EnvoyFlows.h"
#include "game/EnvoyMission.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;

// Notes whether the strategist's dialog is on screen when a report is told.
class CReportWatcher : public CRecordingPresenter {
public:
    explicit CReportWatcher(test_support::UiDriver& ui) : m_ui(ui) {}
    void ShowNotice(const char* text) override {
        talkAtReport.push_back(m_ui.IsLayoutVisible(LAYOUT_TALK));
        CRecordingPresenter::ShowNotice(text);
    }
    void ShowMessengerReport(const char* text) override {
        talkAtReport.push_back(m_ui.IsLayoutVisible(LAYOUT_TALK));
        CRecordingPresenter::ShowMessengerReport(text);
    }
    std::vector<bool> talkAtReport;

private:
    test_support::UiDriver& m_ui;
};

struct SHoldRun {
    bool rode = false;
    bool talkDuringRide = false;
    commands::SEnvoyFlowResult result;
};

// An alliance envoy sent with the program's ports, the strategist answered yes or no.
SHoldRun RunAlliance(DomesticWorld& world, CReportWatcher& watcher, bool yes) {
    SRulesPorts rules;
    rules.presenter = &watcher;
    world.game->SetPorts(rules);
    SHoldRun run;
    commands::CProgramEnvoyPorts program(*world.game, world.ui.Screens());
    commands::SEnvoyPorts ports = program.Ports();
    ports.send = [&](CRunningGame& game) {
        run.rode = true;
        run.talkDuringRide = world.ui.IsLayoutVisible(LAYOUT_TALK);
        SendEnvoyMission(game);
    };
    commands::SEnvoyTarget target;
    target.ruler = world.game->Influence(1);
    SGeneralData* envoy = world.HomeGenerals().back();
    world.Answer(yes);
    const bool scripted = world.RunScript([&] {
        run.result = commands::RunEnvoyFlow(*world.game, commands::EnvoyFlowSpec(commands::EEnvoyFlow::Alliance),
                                            target, envoy, ports);
    }, 1200);
    EXPECT_TRUE(scripted);
    EXPECT_TRUE(HasGeneralActed(envoy));
    return run;
}

TEST(EnvoyAdviceHoldGl, AfterYesTheStrategistWatchesTheRideAndGivesWayToTheReport) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    ASSERT_NE(world.game->turn.currentInfluence->strategist, nullptr);
    CReportWatcher watcher(world.ui);
    const SHoldRun run = RunAlliance(world, watcher, true);
    ASSERT_TRUE(run.rode);
    EXPECT_TRUE(run.talkDuringRide);
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_TALK));
    ASSERT_FALSE(watcher.talkAtReport.empty());
    for (bool talk : watcher.talkAtReport)
        EXPECT_FALSE(talk);
}

TEST(EnvoyAdviceHoldGl, AfterNoTheDialogClosesAndNobodyRides) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CReportWatcher watcher(world.ui);
    const SHoldRun run = RunAlliance(world, watcher, false);
    EXPECT_FALSE(run.rode);
    EXPECT_EQ(run.result.outcome, commands::EEnvoyOutcome::Declined);
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_TALK));
    EXPECT_TRUE(watcher.talkAtReport.empty());
}

}  // namespace
