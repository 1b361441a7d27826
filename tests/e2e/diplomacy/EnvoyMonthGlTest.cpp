// The whole program, in-process and headless: a new game on the demo scenario with one human ruler; in the
// first month the ruler sends an envoy to propose an alliance (the diplomacy menu, a ruler, an envoy, Yes to
// the strategist), the envoy rides and reports, then the ruler waits; back to the title and Exit.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using program_user::CampaignProgram;
using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::Shown;
using program_user::StepNewGame;

TEST(EnvoyMonth, TheRulerSendsAnAllianceEnvoyWhoRidesAndReports) {
    test_support::ScopedUserHome home;
    CampaignProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { TITLE, MENU, RULER, ENVOY, RIDE, TO_TITLE, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    std::atomic<bool> sent{false};
    std::atomic<bool> envoyActed{false};
    std::atomic<bool> reported{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        program_user::SNewGameWalk newGame;
        int settle = 0;
        int waited = 0;
        // Each click is given time to take effect: one repeated before the screen it opens shows would land
        // on that screen instead.
        program_user::SClickPacer pacer;
        const auto click = [&](uint32_t id, int32_t x, int32_t y) {
            if (pacer.Ready())
                PushClick(id, x, y);
        };
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            const std::string look = "envoy stage " + std::to_string(stage.load());
            if (program_user::StepOpening(screens, program.shellScreens, look, id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            // The ride as the report finds it: later in the month another ruler's envoy takes the mission's
            // place.
            const auto noteRide = [&] {
                if (sent.load())
                    return;
                sent.store(game.mission.kind == ENVOY_ALLIANCE && game.mission.envoy != nullptr);
                envoyActed.store(game.mission.envoy != nullptr && HasGeneralActed(game.mission.envoy));
            };
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                // The report may come before this user has seen the envoy page close.
                if (stage.load() == RIDE || stage.load() == ENVOY) {
                    reported.store(true);
                    noteRide();
                }
                click(id, 8, 8);
                continue;
            }
            const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                   !Shown(screens, LAYOUT_MOVE_KUNSYU) && !Shown(screens, LAYOUT_MOVE_BUSYOU);
            switch (stage.load()) {
            case TITLE:
                if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_GAIKOU", &x, &y))
                    stage.store(MENU);
                else if (StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW))
                    click(id, 8, 8);
                break;
            case MENU:
                if (Shown(screens, LAYOUT_MOVE_KUNSYU))
                    stage.store(RULER);
                else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_DIPLOMACY, "BTN_ALLIANCE", &x, &y))
                    click(id, x, y);
                else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_GAIKOU", &x, &y))
                    click(id, x, y);
                break;
            case RULER:
                if (Shown(screens, LAYOUT_MOVE_BUSYOU))
                    stage.store(ENVOY);
                else if (PaneCentre(screens, LAYOUT_MOVE_KUNSYU, "NLIST_ROW_00", &x, &y))
                    click(id, x, y);
                break;
            case ENVOY:
                if (!Shown(screens, LAYOUT_MOVE_BUSYOU))
                    stage.store(RIDE);
                else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU, "NLIST_ROW_00", &x, &y))
                    click(id, x, y);
                break;
            case RIDE:
                // The strategist's question, when he advises: Yes.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    click(id, x, y);
                } else if (menuReady) {
                    // A notice that closed by itself between two looks was still told: the report names him.
                    // The menu can show again before the ride has set out: the user waits for the report (a
                    // minute at most) before going on.
                    if (game.mission.envoy != nullptr && game.envoyReport.reporter == game.mission.envoy) {
                        reported.store(true);
                        noteRide();
                    }
                    if ((reported.load() && ++settle > 3) || ++waited > 500) {
                        noteRide();
                        stage.store(TO_TITLE);
                    }
                }
                break;
            case TO_TITLE:
                if (program_user::StepLeaveToTitle(screens, id, program.shellScreens.titles.load(), pacer))
                    stage.store(EXIT);
                break;
            case EXIT: program_user::StepExitFromTitle(screens, id); break;
            default: break;
            }
        }
    });
    const int exitCode = RunProgramWithin(360, screens, program.services, program.headless.platform);
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    EXPECT_TRUE(sent.load()) << "an alliance envoy set out";
    EXPECT_TRUE(envoyActed.load()) << "the envoy acted";
    EXPECT_TRUE(reported.load()) << "the ride was reported";
}

}  // namespace
