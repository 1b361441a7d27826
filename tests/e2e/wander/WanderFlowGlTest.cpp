// The whole program, in-process and headless: a new game with one human ruler, who abandons his realm from
// the command menu; the next month's wandering pass shows the wander view, where he moves to a neighbouring
// country (its arrival event's notices clicked away) and, in a later month, raises his banner in an empty
// country; his influence then owns a country again and his next turn is in the command view. Then back to
// the title and out of the program.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"
#include "game/CRunningGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using program_user::CampaignProgram;
using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::Shown;

TEST(WanderFlow, AnAbandonedRulerWandersMovesAndRaisesHisBannerToRuleAgain) {
    test_support::ScopedUserHome home;
    CampaignProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage { TITLE, ABANDON, WANDER, RULING, TO_TITLE, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    std::atomic<int> human{-1};
    std::atomic<bool> moved{false};
    std::atomic<bool> wandered{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(400);
        program_user::SNewGameWalk newGame;
        program_user::SScreenPacer wanderClicks{.learns = true};
        int startLocation = -1;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            const std::string look =
                "stage " + std::to_string(stage.load()) + " cp " + std::to_string(game.commandPhase ? 1 : 0);
            if (program_user::StepOpening(screens, program.shellScreens, look, id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
                continue;
            }
            const SInfluenceData* ours = human.load() >= 0 ? game.Influence(static_cast<uint32_t>(human.load())) : nullptr;
            switch (stage.load()) {
            case TITLE:
                if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_HOUROU", &x, &y)) {
                    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
                        if (game.turn.humanFlags[i] != 0)
                            human.store(static_cast<int>(i));
                    stage.store(ABANDON);
                } else if (!program_user::StepNewGame(screens, id, newGame) && !Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    PushClick(id, 8, 8);  // the title display waits for a click
                }
                break;
            case ABANDON:
                // The menu's abandon, yes to leaving and yes to taking the generals; the month then runs on.
                if (ours != nullptr && IsWanderingInfluence(ours)) {
                    stage.store(WANDER);
                } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_HOUROU", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case WANDER: {
                if (ours != nullptr && !IsWanderingInfluence(ours) && ours->firstCountry != nullptr) {
                    stage.store(RULING);
                    break;
                }
                // Each click opens or closes something: the next waits until the last has shown (a click
                // given at every look piles up in the queue on a slow machine and lands on what the first
                // opened).
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    if (wanderClicks.Ready(screens))
                        PushClick(id, x, y);
                    break;
                }
                if (PaneCentre(screens, LAYOUT_MOVE_KUNI, "NLIST_ROW_00", &x, &y)) {
                    if (wanderClicks.Ready(screens))
                        PushClick(id, x, y);
                    break;
                }
                if (!game.commandPhase || !Shown(screens, LAYOUT_WANDER_COMMAND) || ours == nullptr)
                    break;
                wandered.store(true);
                if (startLocation < 0)
                    startLocation = ours->location;
                if (ours->location != startLocation)
                    moved.store(true);
                const SCountryData* location = game.Country(ours->location);
                // First a move; then the banner where the land is empty, else on to another country. A click
                // the menu did not take is simply given again.
                const bool raise = moved.load() && location != nullptr && IsCountryUnowned(location);
                if (PaneCentre(screens, LAYOUT_WANDER_COMMAND, raise ? "BTN_HATAAGE" : "BTN_IDOU", &x, &y) &&
                    wanderClicks.Ready(screens))
                    PushClick(id, x, y);
                break;
            }
            case RULING:
                // His country's turn in the command view: back to the title from the misc menu.
                if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
                    PushClick(id, x, y);
                    stage.store(TO_TITLE);
                } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case TO_TITLE:
                if (program_user::StepBackToTitle(screens, id, program.shellScreens.titles.load()) ==
                    program_user::EBackToTitle::ExitClicked)
                    stage.store(EXIT);
                break;
            case EXIT: program_user::StepExitFromTitle(screens, id); break;
            default: break;
            }
        }
    });
    const int exitCode = RunProgramWithin(450, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    EXPECT_TRUE(wandered.load()) << "the wander view took his commands";
    EXPECT_TRUE(moved.load()) << "he moved before he raised his banner";
    const SInfluenceData* ours = game.Influence(static_cast<uint32_t>(std::max(human.load(), 0)));
    EXPECT_FALSE(IsWanderingInfluence(ours));
}

}  // namespace
