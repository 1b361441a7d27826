// An envoy who is not a ruler reports in the messenger's box on the demo layouts: his name over the composed
// report, never the plain notice; the box closes on a click, and by itself after the message wait.
#include "commands/diplomacy/DiplomacyCommands.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/envoy/EnvoyFlows.h"
#include "commands/envoy/RecruitCommands.h"
#include "commands/kit/CommandText.h"
#include "commands/services/CScreenRulesPresenter.h"
#include "game/GameDataOps.h"

#include <gtest/gtest.h>

namespace {

using domestictest::DomesticWorld;

struct SShownReport {
    int shownAt = -1;
    bool noticeShown = false;
    std::string name;
    std::string content;
};

// Watches the messenger's box frame by frame; `click` closes it with a click once it has been read.
void WatchReport(DomesticWorld& world, SShownReport& shown, bool click) {
    world.ui.onFrame = [&world, &shown, click](int frame) {
        test_support::UiDriver& ui = world.ui;
        shown.noticeShown = shown.noticeShown || ui.IsLayoutVisible(LAYOUT_NOTIFY_MSG_LINE_01);
        const bool visible = ui.IsLayoutVisible(LAYOUT_TALK_03);
        if (visible && shown.shownAt < 0) {
            shown.shownAt = frame;
            shown.name = ui.PaneText(LAYOUT_TALK_03, "TALKER_NAME");
            shown.content = ui.PaneText(LAYOUT_TALK_03, "TALK_CONTENT");
            if (click)
                ui.ClickAt(640, 100);
        }
        if (frame > 3000)
            orvik_plume::ThrowUserException();
    };
}

std::string PlainName(const SGeneralData& general) {
    char name[32] = {};
    commands::CopyNameAsPlainText(name, sizeof(name), general.name, sizeof(general.name));
    return name;
}

TEST(MessengerReportGl, AnEnvoyWhoIsNoRulerReportsWithHisNameInTheMessengersBox) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    // A wait far longer than the test: only the click closes the box.
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return 600000u; };
    world.ui.Host().SetGameQueries(queries);
    CScreenRulesPresenter presenter(*world.game, world.ui.Screens(), world.ui.sound);
    SRulesPorts rules;
    rules.presenter = &presenter;
    world.game->SetPorts(rules);
    SGeneralData* envoy = world.HomeGenerals().back();
    ASSERT_FALSE(IsRuler(*world.game, envoy));
    commands::CProgramEnvoyPorts program(*world.game, world.ui.Screens());
    commands::SEnvoyPorts ports = program.Ports();
    // The ride itself is the rules' (its own tests): here the envoy arrives at once.
    ports.send = [](CRunningGame&) {};
    commands::SEnvoyTarget target;
    target.ruler = world.game->Influence(1);
    SShownReport shown;
    WatchReport(world, shown, true);
    commands::SEnvoyFlowResult result;
    ASSERT_NO_THROW(result = commands::RunEnvoyFlow(
                        *world.game, commands::EnvoyFlowSpec(commands::EEnvoyFlow::Alliance), target, envoy, ports));
    world.ui.onFrame = nullptr;
    ASSERT_EQ(result.outcome, commands::EEnvoyOutcome::Reported);
    ASSERT_GE(shown.shownAt, 0) << "the messenger's box showed";
    EXPECT_LT(world.ui.Frames() - shown.shownAt, 100) << "closed by the click";
    EXPECT_FALSE(shown.noticeShown);
    EXPECT_EQ(shown.name, PlainName(*envoy));
    EXPECT_EQ(shown.content, result.report.text);
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_TALK_03));
}

TEST(MessengerReportGl, TheBoxClosesByItselfAfterTheMessageWaitAndKeepsANamelessReporterEmpty) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    constexpr uint32_t kWaitMs = 2000;
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return kWaitMs; };
    world.ui.Host().SetGameQueries(queries);
    CScreenRulesPresenter presenter(*world.game, world.ui.Screens(), world.ui.sound);
    world.game->envoyReport.reporter = nullptr;
    SShownReport shown;
    WatchReport(world, shown, false);
    ASSERT_NO_THROW(presenter.ShowMessengerReport("The road was long."));
    world.ui.onFrame = nullptr;
    ASSERT_GE(shown.shownAt, 0);
    EXPECT_EQ(shown.name, "");
    EXPECT_EQ(shown.content, "The road was long.");
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_TALK_03));
    // 2 s at 16 ms a frame, counted in whole seconds.
    EXPECT_GE(world.ui.Frames(), shown.shownAt + static_cast<int>(kWaitMs / 16) - 5);
}

// A search by an officer, at the fastest message wait the settings offer (2.5 s), tells its result in the
// messenger's box, found or not, and the box stays its whole wait.
TEST(MessengerReportGl, ASearchAtTheFastWaitTellsItsResultAndStaysItsWait) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    world.NoStrategist();
    constexpr uint32_t kWaitMs = 2500;
    CScreenFrameworkHost::SGameQueries queries;
    queries.messageWaitMs = [] { return kWaitMs; };
    world.ui.Host().SetGameQueries(queries);
    CScreenRulesPresenter presenter(*world.game, world.ui.Screens(), world.ui.sound);
    SRulesPorts rules;
    rules.presenter = &presenter;
    world.game->SetPorts(rules);
    SGeneralData* searcher = world.Home().governor->next;
    ASSERT_NE(searcher, nullptr);
    ASSERT_FALSE(IsRuler(*world.game, searcher));
    commands::CProgramEnvoyPorts program(*world.game, world.ui.Screens());
    commands::SEnvoyPorts ports = program.Ports();
    SShownReport shown;
    int closedAt = -1;
    world.ui.onFrame = [&](int frame) {
        const bool visible = world.ui.IsLayoutVisible(LAYOUT_TALK_03);
        if (visible && shown.shownAt < 0) {
            shown.shownAt = frame;
            shown.content = world.ui.PaneText(LAYOUT_TALK_03, "TALK_CONTENT");
        }
        if (!visible && shown.shownAt >= 0 && closedAt < 0)
            closedAt = frame;
        if (frame > 3000)
            orvik_plume::ThrowUserException();
    };
    commands::SSearchResult result;
    ASSERT_NO_THROW(result = commands::RunSearchBy(*world.game, searcher, ports));
    world.ui.onFrame = nullptr;
    ASSERT_EQ(result.outcome, commands::EEnvoyOutcome::Reported);
    ASSERT_GE(shown.shownAt, 0) << "the search's result was shown";
    EXPECT_FALSE(result.report.text.empty());
    EXPECT_EQ(shown.content, result.report.text);
    // 2 whole seconds at 16 ms a frame.
    const int closed = closedAt >= 0 ? closedAt : world.ui.Frames();
    EXPECT_GE(closed - shown.shownAt, static_cast<int>(2000 / 16) - 5);
    EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_TALK_03));
}

}  // namespace
