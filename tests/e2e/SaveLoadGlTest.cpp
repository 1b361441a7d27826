// The whole program, in-process and headless, saving and taking up a campaign: a new game on the demo data,
// Wait through a month, then a save into slot 5 with its comment while the save folder cannot be written
// (the save says so and the exit question still warns of unsaved progress), the same save once the folder is
// back (the exit question no longer warns), and Exit. The program is started again in the same home: the
// title's Load lists the slot with its comment, loading it brings the command view back on the same date,
// and the game state taken from the file is the one that was saved (a digest of the whole state).
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "util/AppStrings.h"
#include "util/MessageTable.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "data/CSaveDataManager.h"
#include "data/UserDocuments.h"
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

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using program_user::FifthRowSlot;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SaveLoadProgram;
using program_user::Shown;

// The save walk into slot 5. Partial: the walk that types its own comment passed in one process with the
// other whole-program tests, but on a loaded CI machine it sometimes never got its save decided; it keeps the
// comment the entry opens with.
using SSaveWalk = program_user::SSlotSaveWalk;

// The test plays two program runs, one after the other, in one home. In each, a user thread
// watches the screens and clicks while the test thread runs the program. What the first run shows
// and packs is kept in locals of the test, and the second run's findings are compared with them at
// the end.
TEST(SaveLoad, ACampaignIsSavedQuitAndTakenUpAgain) {
    // Declared outside both run blocks, so the file written by the first run is still there for
    // the second.
    test_support::ScopedUserHome home;
    // The strings must be loaded before the next line, which takes the play folder's name from
    // them.
    ASSERT_TRUE(LoadAppStrings());
    const std::filesystem::path playFolder = GetSaveFolderPath() / GetAppString(APP_STRING_PLAY_FOLDER);

    // The stages are walked in this order, and only the user thread moves them on. The test thread
    // reads the current one for its progress label and, after the run, to see how far the walk
    // got.
    enum EStage { TITLE, FIRST_TURN, MONTH, SAVE_BLOCKED, FAILED_SAVE_SEEN, ASK_UNSAVED, SAVE, SAVED, ASK_SAVED, DONE };
    std::atomic<int> stage{TITLE};
    // Used twice: first it holds the month in which waiting began, so that MONTH can tell when the
    // calendar has moved on; SAVE then overwrites it with the month that was saved.
    std::atomic<int> savedMonth{-1};
    std::atomic<int> savedYear{-1};
    // This and the plain values below are written by the user thread and read by the test only
    // after join, so they need no lock. Zero means that no digest was taken.
    uint64_t savedDigest = 0;
    std::string savedDateText;
    std::string savedRowComment;
    std::string unsavedQuestion;
    std::string savedQuestion;
    int failureNotices = 0;
    {
        SaveLoadProgram program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        std::atomic<bool> done{false};
        std::thread user([&] {
            // The user stops after 400 seconds even if the program never ends, so the join below
            // cannot wait for ever.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(400);
            program_user::SNewGameWalk newGame;
            SSaveWalk save;
            program_user::SScreenPacer pacer{.learns = true};
            bool answered = false;
            bool exitClicked = false;
            while (!done.load() && std::chrono::steady_clock::now() < end) {
                // The pause comes before the look is made, so the look lasts for one pass and is
                // never held while the thread sleeps.
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                const program_user::CLook looking(program.headless.turn);
                uint32_t id = 0;
                const std::string look = "save stage " + std::to_string(stage.load());
                if (program_user::StepOpening(screens, program.shellScreens, look, id))
                    continue;
                int32_t x = 0;
                int32_t y = 0;
                // Notices are handled ahead of the stages: whatever the stage, an open one gets
                // the click, and the pass ends before any stage code can act on the screens behind
                // it.
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    // Only a notice that comes once the blocked walk has reached step 4 counts as
                    // the failed save. Moving the stage on at once keeps the same notice from
                    // being counted again if it is still open on the next pass.
                    if (stage.load() == SAVE_BLOCKED && save.step == 4) {
                        ++failureNotices;
                        stage.store(FAILED_SAVE_SEEN);
                    }
                    PushClick(id, 8, 8);
                    continue;
                }
                switch (stage.load()) {
                case TITLE:
                    // The new game is ready when the command phase is on and its Wait button can
                    // be found. Until then the new-game walk is stepped, and a plain click is sent
                    // only when the walk did nothing and the command view is not up.
                    if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y))
                        stage.store(FIRST_TURN);
                    else if (!program_user::StepNewGame(screens, id, newGame) && !Shown(screens, LAYOUT_MAINCOMMAND_NEW))
                        PushClick(id, 8, 8);
                    break;
                case FIRST_TURN:
                    // Wait raises a question, so Yes is looked for first. Once it has been
                    // answered and is gone, the month is noted, and Wait is not clicked again in
                    // this stage.
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                        answered = true;
                        PushClick(id, x, y);
                    } else if (answered) {
                        savedMonth.store(game.calendar.month);
                        stage.store(MONTH);
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                case MONTH:
                    // Wait is clicked turn after turn, with each question answered Yes, until the
                    // command phase returns in a month other than the one noted.
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                        PushClick(id, x, y);
                    } else if (game.commandPhase && game.calendar.month != savedMonth.load() &&
                               PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                        // The save folder becomes a plain file: no save can be written into it.
                        std::error_code error;
                        // The folder has to go first, since a file cannot be opened for writing
                        // where a directory stands. The error_code form reports a failure instead
                        // of throwing; an exception leaving this thread would end the whole test
                        // process.
                        std::filesystem::remove_all(playFolder, error);
                        // The temporary stream is closed at the end of this statement, so the file
                        // is in place before the stage lets the save walk begin.
                        std::ofstream(playFolder) << "not a folder";
                        stage.store(SAVE_BLOCKED);
                    } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                // There is no way out of this stage here: the notice check above the switch ends
                // it when the failure is reported.
                case SAVE_BLOCKED: save.Step(screens, id); break;
                case FAILED_SAVE_SEEN:
                    // The save dialog stays after the failure: Cancel, then Exit from the misc menu (a comment
                    // entry opened again by a queued click is cancelled).
                    if (!pacer.Ready(screens))
                        break;
                    // One click at most in each ready pass, from the innermost screen outwards:
                    // comment entry, save list, misc menu. The command view's button comes last
                    // because it is what opens the misc menu.
                    if (PaneCentre(screens, LAYOUT_SAVE_LOAD_COMMENT, "BTN_CANCEL", &x, &y))
                        PushClick(id, x, y);
                    else if (PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
                        PushClick(id, x, y);
                    else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y))
                        PushClick(id, x, y);
                    else if (Shown(screens, CCommonYesNoSafeDialog::kSlot))
                        stage.store(ASK_UNSAVED);
                    else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y))
                        PushClick(id, x, y);
                    break;
                case ASK_UNSAVED:
                    // The question's text is read before No is clicked, because the dialog may be
                    // gone on the next pass.
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_NO", &x, &y)) {
                        unsavedQuestion = PaneText(screens, CCommonYesNoSafeDialog::kSlot, "TEXT_COMMON");
                        PushClick(id, x, y);
                    } else if (!Shown(screens, CCommonYesNoSafeDialog::kSlot)) {
                        std::error_code error;
                        // The reverse of the blocking step: the plain file must be removed before
                        // a directory can be made under the same name. This waits until the
                        // question has closed.
                        std::filesystem::remove(playFolder, error);
                        std::filesystem::create_directories(playFolder, error);
                        // A fresh walk starts from its first step with no comment. The old one
                        // still stands at step 4, which the next stage takes as a sign that the
                        // save was decided.
                        save = SSaveWalk{};
                        stage.store(SAVE);
                    }
                    break;
                case SAVE:
                    // Saved once the row shows the comment.
                    if (save.step == 4 && PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y) &&
                        !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT) &&
                        !save.comment.empty() && FifthRowSlot(screens) == "5" &&
                        PaneText(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04_CELLS_1") == save.comment) {
                        // Rows count from zero and slots from one: row 04 is the fifth row, shows
                        // slot 5, and its file is PlayData04.dat, checked below.
                        savedRowComment = PaneText(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04_CELLS_1");
                        // The digest of the state as it was packed for saving. The second run
                        // reads its counterpart, the state taken from the file, and the two must
                        // match.
                        savedDigest = program.side.packed.load();
                        savedMonth.store(game.calendar.month);
                        savedYear.store(game.calendar.year);
                        savedDateText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                        // Cancel is clicked only after the comment, digest and date have been
                        // read, as the list closes with it.
                        PushClick(id, x, y);
                        stage.store(SAVED);
                    } else {
                        save.Step(screens, id);
                    }
                    break;
                case SAVED:
                    // Cancel again should the first click have come before the dialog took input. A click of
                    // the save walk still queued may have opened the slot again: the overwrite question is
                    // answered No and the comment entry cancelled.
                    if (!pacer.Ready(screens))
                        break;
                    // The list and whatever lies over it must be left first; the exit is looked
                    // for only in a pass where this had nothing to do.
                    if (program_user::StepOutOfSaveList(screens, id))
                        break;
                    if (Shown(screens, CCommonYesNoSafeDialog::kSlot))
                        stage.store(ASK_SAVED);
                    else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y))
                        PushClick(id, x, y);
                    else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y))
                        PushClick(id, x, y);
                    break;
                case ASK_SAVED:
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                        // Yes may be clicked in several passes, but the wording is kept from the
                        // first one only.
                        if (!exitClicked)
                            savedQuestion = PaneText(screens, CCommonYesNoSafeDialog::kSlot, "TEXT_COMMON");
                        exitClicked = true;
                        PushClick(id, x, y);
                    } else if (PaneCentre(screens, CCommonYesNoAppDialog::kAppSlot, "BTN_YES", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                default: break;
                }
            }
        });
        // The program runs on the test's thread and returns when it has ended. The lambda supplies
        // the stage as text, so a run that hangs can be placed.
        const int exitCode = RunProgramWithin(460, screens, program.services, program.headless.platform,
                                                [&] { return "stage " + std::to_string(stage.load()); });
        // Set before the join; otherwise the user would go on looking until his own time ran out.
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    // An assertion that ends the test: without a finished first run there is no save worth
    // loading.
    ASSERT_EQ(stage.load(), ASK_SAVED) << "the first run got as far as stage " << stage.load();
    // The count can only be 0 or 1, because counting a notice also leaves the one stage in which
    // notices are counted.
    EXPECT_EQ(failureNotices, 1) << "the save that could not be written said so";
    // Needed for the next check, since an empty text would differ from any real question and let
    // it pass.
    EXPECT_FALSE(unsavedQuestion.empty());
    EXPECT_NE(unsavedQuestion, savedQuestion) << "after the failed save the exit question still warns";
    // The loaded digest also starts at zero, so without this two digests that were never taken
    // would compare equal.
    ASSERT_NE(savedDigest, 0u);
    EXPECT_FALSE(savedRowComment.empty()) << "the row shows the saved comment";
    // The lambda is called only if the check fails; it lists what the folder does hold.
    EXPECT_TRUE(std::filesystem::exists(playFolder / "PlayData04.dat")) << [&] {
        std::string names = "the play folder holds:";
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(playFolder, error))
            names += " " + entry.path().filename().string();
        return names;
    }();

    // The program again, in the same home: Load from the title.
    std::atomic<int> loadStage{0};  // 0 title, 1 loaded, 2 command view seen, 3 exit asked
    std::string listedComment;
    std::string loadedDateText;
    std::atomic<int> loadedMonth{-1};
    std::atomic<int> loadedYear{-1};
    uint64_t loadedDigest = 0;
    {
        // The first program was destroyed at the end of its block, so this one starts with only
        // the home folder in common.
        SaveLoadProgram program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        std::atomic<bool> done{false};
        std::thread user([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
            program_user::SScreenPacer pacer{.learns = true};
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
                program_user::TraceShownSlots(screens, "load stage " + std::to_string(loadStage.load()));
                // Until a title has been made, and whenever a notice is open, the pass is spent on
                // a plain click.
                if (program.shellScreens.titles.load() == 0 || Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    PushClick(id, 8, 8);
                    continue;
                }
                switch (loadStage.load()) {
                case 0:
                    if (!pacer.Ready(screens))
                        break;
                    // The list is open but its fifth row is not slot 5. An empty text gets no
                    // click, only another look on the next pass; a different slot gets Cancel,
                    // after which the title's Load is clicked again.
                    if (Shown(screens, LAYOUT_SAVE_LOAD) && FifthRowSlot(screens) != "5") {
                        if (!FifthRowSlot(screens).empty() && PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
                            PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        // Read before the click, since choosing the row may close the list.
                        listedComment = PaneText(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04_CELLS_1");
                        PushClick(id, x, y);
                        loadStage.store(1);
                    } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_00", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                case 1:
                    // Looked for ahead of the pacer, so the date and digest are taken on the first
                    // pass that finds the command view ready, before the user clicks anything in
                    // it.
                    if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                        loadedMonth.store(game.calendar.month);
                        loadedYear.store(game.calendar.year);
                        loadedDateText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                        loadedDigest = program.side.taken.load();
                        loadStage.store(2);
                    } else if (!pacer.Ready(screens)) {
                        break;
                    } else if (FifthRowSlot(screens) == "5" && PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        // Again should the first click have come before the dialog took input.
                        PushClick(id, x, y);
                    } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                        PushClick(id, 8, 8);
                    }
                    break;
                case 2:
                    // The exit question is answered before the menus are tried. The stage stays at
                    // 2 until the program ends, which is why the assertion after the run expects
                    // 2.
                    if (program_user::ClickYes(screens, id))
                        break;
                    if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y))
                        PushClick(id, x, y);
                    else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y))
                        PushClick(id, x, y);
                    break;
                default: break;
                }
            }
        });
        const int exitCode = RunProgramWithin(360, screens, program.services, program.headless.platform);
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    ASSERT_EQ(loadStage.load(), 2) << "the second run got as far as stage " << loadStage.load();
    EXPECT_EQ(listedComment, savedRowComment) << "the title's Load lists the slot with its comment";
    // Both sides start at -1, but the asserted stages show that each was set from a running game's
    // calendar.
    EXPECT_EQ(loadedMonth.load(), savedMonth.load());
    EXPECT_EQ(loadedYear.load(), savedYear.load());
    EXPECT_EQ(loadedDateText, savedDateText) << "the command view shows the saved date";
    // One digest was taken at packing and the other at loading, in separate program runs, so
    // equality covers the state as a whole and not just the date and comment seen on screen.
    EXPECT_EQ(loadedDigest, savedDigest) << "the game taken up is the game that was saved";
}

}  // namespace
