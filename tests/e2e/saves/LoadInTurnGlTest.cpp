// The whole program, in-process and headless: a new game on the demo data is saved into slot 5, played on
// into the next month, and then loaded back from the misc menu's Load in the middle of that month's turn.
// The saved game takes over from the running turn: the command view shows the saved date again, and the
// game state the program runs on is the one that was saved (a digest of the whole state, records included).
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "util/AppStrings.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CSaveDataManager.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"
#include "game/CTitleScenarioChoice.h"
#include "game/GameImages.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using program_user::FifthRowSlot;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::Shown;

TEST(LoadInTurn, AGameLoadedFromTheMiscMenuTakesOverFromTheRunningTurn) {
    test_support::ScopedUserHome home;
    ASSERT_TRUE(LoadAppStrings());

    enum EStage { TITLE, SAVE, SAVED, WAIT, LOAD, LOADING, LOADED };
    std::atomic<int> stage{TITLE};
    std::atomic<int> savedMonth{-1};
    std::atomic<int> savedYear{-1};
    std::atomic<int> loadedMonth{-1};
    std::atomic<int> loadedYear{-1};
    std::atomic<int> monthBeforeLoad{-1};
    uint64_t savedDigest = 0;
    uint64_t loadedDigest = 0;
    std::string savedDateText;
    std::string dateTextBeforeLoad;
    std::string loadedDateText;
    std::string listedComment;
    std::string commentBefore;  // slot 5's row before the save
    // The ruler's country's stores, read as the save is made and once the loaded game shows.
    std::string savedStores;
    std::string loadedStores;
    program_user::SaveLoadProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;
    const auto stores = [&game] {
        const SCountryData* country = game.turn.currentCountry;
        return country == nullptr ? std::string()
                                  : std::to_string(country->gold) + " gold, " + std::to_string(country->rice) + " rice";
    };
    std::atomic<bool> done{false};
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
        program_user::SNewGameWalk newGame;
        program_user::SScreenPacer clicks{.learns = true};
        bool decided = false;
        int looks = 0;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            const uint32_t id = program.shellScreens.windowId.load();
            if (id == 0)
                continue;
            if (program_user::StepPastEnvoyEvent(screens, id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (++looks % 25 == 0)
                program_user::TraceShownSlots(
                    screens, "stage " + std::to_string(stage.load()) + " taken " +
                                 std::to_string(program.side.taken.load() != 0) + " phase " +
                                 std::to_string(game.commandPhase) + "/" + std::to_string(game.phase) + " month " +
                                 std::to_string(game.calendar.month));
            if (program.shellScreens.titles.load() == 0 || Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
                continue;
            }
            const bool commandMenu = game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y);
            switch (stage.load()) {
            case TITLE:
                if (commandMenu)
                    stage.store(SAVE);
                else if (!program_user::StepNewGame(screens, id, newGame) && !Shown(screens, LAYOUT_MAINCOMMAND_NEW))
                    PushClick(id, 8, 8);
                break;
            case SAVE: {
                // Misc menu, Save, slot 5's row, the comment entry as it opens, Decide; saved once the row
                // shows that comment.
                // The entry can read empty when Decide is clicked (its text shows a little later): then any new
                // comment on slot 5's row tells the save is done.
                const std::string rowComment = PaneText(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04_CELLS_1");
                const bool commentListed = listedComment.empty() ? !rowComment.empty() && rowComment != commentBefore
                                                                 : rowComment == listedComment;
                if (decided && Shown(screens, LAYOUT_SAVE_LOAD) && !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT) &&
                    FifthRowSlot(screens) == "5" && commentListed) {
                    savedDigest = program.side.packed.load();
                    savedStores = stores();
                    savedMonth.store(game.calendar.month);
                    savedYear.store(game.calendar.year);
                    savedDateText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                    stage.store(SAVED);
                    break;
                }
                if (!clicks.Ready(screens))
                    break;
                if (PaneCentre(screens, LAYOUT_SAVE_LOAD_COMMENT, "BTN_DECIDE", &x, &y)) {
                    listedComment = PaneText(screens, LAYOUT_SAVE_LOAD_COMMENT, "ED_COMMENT_TXT");
                    decided = true;
                    PushClick(id, x, y);
                } else if (Shown(screens, LAYOUT_SAVE_LOAD)) {
                    if (!decided && FifthRowSlot(screens) == "5" && PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        commentBefore = rowComment;
                        PushClick(id, x, y);
                    }
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_SAVE", &x, &y)) {
                    PushClick(id, x, y);
                } else if (commandMenu) {
                    PushClick(id, x, y);
                }
                break;
            }
            case SAVED:
                // Out of the save list (a queued click that opened the slot again is answered No, its comment
                // entry cancelled), then Wait until the next month's turn.
                if (!clicks.Ready(screens))
                    break;
                if (program_user::StepOutOfSaveList(screens, id))
                    break;
                if (commandMenu)
                    stage.store(WAIT);
                break;
            case WAIT:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (commandMenu && game.calendar.month != savedMonth.load()) {
                    monthBeforeLoad.store(game.calendar.month);
                    dateTextBeforeLoad = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                    stage.store(LOAD);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case LOAD:
                // Misc menu, Load, yes to the unsaved-progress question, slot 5's row.
                if (!clicks.Ready(screens))
                    break;
                if (Shown(screens, LAYOUT_SAVE_LOAD)) {
                    if (FifthRowSlot(screens) == "5" && PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        PushClick(id, x, y);
                        stage.store(LOADING);
                    }
                } else if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_LOAD", &x, &y)) {
                    PushClick(id, x, y);
                } else if (commandMenu) {
                    PushClick(id, x, y);
                }
                break;
            case LOADING:
                if (program.side.taken.load() != 0 && commandMenu && !Shown(screens, LAYOUT_SAVE_LOAD)) {
                    loadedMonth.store(game.calendar.month);
                    loadedYear.store(game.calendar.year);
                    loadedDateText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                    loadedDigest = program.side.taken.load();
                    loadedStores = stores();
                    stage.store(LOADED);
                } else if (clicks.Ready(screens) && FifthRowSlot(screens) == "5" &&
                           PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                    // Again should the first click have come before the dialog took input.
                    PushClick(id, x, y);
                }
                break;
            case LOADED:
                if (program_user::ClickYes(screens, id))
                    break;
                if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y))
                    PushClick(id, x, y);
                else if (commandMenu)
                    PushClick(id, x, y);
                break;
            default: break;
            }
        }
    });
    const int exitCode = program_user::RunProgramWithin(
        290, screens, program.services, program.headless.platform, [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(stage.load(), LOADED) << "the walk got as far as stage " << stage.load();
    EXPECT_NE(monthBeforeLoad.load(), savedMonth.load()) << "the game had moved on before the load";
    EXPECT_NE(dateTextBeforeLoad, savedDateText);
    EXPECT_EQ(loadedMonth.load(), savedMonth.load());
    EXPECT_EQ(loadedYear.load(), savedYear.load());
    EXPECT_EQ(loadedDateText, savedDateText) << "the command view shows the saved date again";
    EXPECT_FALSE(savedStores.empty());
    EXPECT_EQ(loadedStores, savedStores) << "the country's records are the saved ones";
    ASSERT_NE(savedDigest, 0u);
    EXPECT_EQ(loadedDigest, savedDigest) << "the game that took over is the game that was saved";
}

}  // namespace
