// The whole program, in-process and headless, on the full-size world (41 rulers, 999 generals, 100 items):
// the world is a user scenario in the user's scenario folder; a new game on it with the first ruler, who waits
// through two months while the forty computer rulers play theirs, then saves into slot 5 and exits. The slot
// read back gives the game that was saved.
#include "util/AppStrings.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "data/UserDocuments.h"
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"
#include "e2e/year/YearWalks.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/FullSizeWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SaveLoadProgram;
using program_user::Shown;

constexpr uint32_t kFullSizeSeed = 65;
// The user thread counts a month when the command view shows a new month number. At the second one
// it goes straight to saving, so the Wait command is given twice and not a third time.
constexpr int kMonthsWaited = 2;

// The program runs on the test's own thread inside RunProgramWithin, while a second thread plays
// the user: it looks at the screens every 120 ms and takes one step of the current stage. The
// stages only move forward, from TITLE to EXIT. After both have ended, the values the user thread
// gathered are checked, and the slot is read into a fresh game whose digest must equal the saved
// one.
TEST(FullSizeProgram, TheProgramPlaysTwoMonthsOfTheFullSizeWorldAndSavesIt) {
    test_support::ScopedUserHome home;
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(kvtools::WriteFullSizeWorld(kFullSizeSeed));
    auto image = std::make_unique<CScenarioImage>();
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(world);
    std::memcpy(image->bytes, bytes.data(), CScenarioImage::SIZE);
    // The file has to be in the scenario folder before the program starts, because the user thread
    // later looks for the scenario by name in the new-game list.
    ASSERT_TRUE(year_walks::WriteUserScenario("FullSize.dat", *image, world.battleFields));
    const std::string scenarioName = "Full-Size World";

    enum EStage { TITLE, TURN, SAVE, SAVED, EXIT };
    // These two are atomic because the progress text given to RunProgramWithin reads them while
    // the user thread is still changing them. The plain variables below are written by the user
    // thread alone and read after it has been joined.
    std::atomic<int> stage{TITLE};
    std::atomic<int> monthsPassed{0};
    std::string chosenScenario;
    int generalsInGame = 0;
    uint64_t savedDigest = 0;
    {
        SaveLoadProgram program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        std::atomic<bool> done{false};
        std::thread user([&] {
            // The loop ends when the program has returned and done is set, or after 600 seconds at
            // the latest, so the join below cannot wait for ever on the loop condition.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
            year_walks::SScenarioRowWalk newGame;
            year_walks::SSlotSaveWalk save;
            program_user::SClickPacer pacer;
            int month = -1;
            bool waitAnswered = false;
            while (!done.load() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                // Built after the sleep and alive until the end of the pass, so it spans every
                // read of the screens and the game below but not the 120 ms of waiting.
                const program_user::CLook looking(program.headless.turn);
                uint32_t id = 0;
                if (program_user::StepOpening(screens, program.shellScreens, "full size stage " + std::to_string(stage.load()), id))
                    continue;
                int32_t x = 0;
                int32_t y = 0;
                // A notice can come up in any stage, so it is dealt with before the switch. The
                // continue also applies when the pacer holds the click back: no stage acts while a
                // notice is showing.
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    if (pacer.Ready(std::chrono::milliseconds(600)))
                        PushClick(id, 8, 8);
                    continue;
                }
                switch (stage.load()) {
                case TITLE:
                    if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                        // The name sits in a fixed array, so strnlen stops at the array's end even
                        // when no terminating zero is found.
                        chosenScenario.assign(game.header.name, strnlen(game.header.name, sizeof(game.header.name)));
                        for (uint16_t n = 0; n < GENERAL_COUNT; ++n)
                            generalsInGame += game.General(n) != nullptr && !IsGeneralEmpty(*game.General(n)) ? 1 : 0;
                        // The starting month is what the TURN stage compares against. It is stored
                        // before the stage changes, otherwise the first look in TURN would count a
                        // month that had not passed.
                        month = game.calendar.month;
                        stage.store(TURN);
                    } else if (!year_walks::StepNewGameOn(screens, id, scenarioName, newGame) &&
                               !Shown(screens, LAYOUT_MAINCOMMAND_NEW) && pacer.Ready()) {
                        // When the new-game walk has nothing to do and the command menu is not up
                        // either, a click near the corner moves the program on.
                        PushClick(id, 8, 8);
                    }
                    break;
                case TURN:
                    // Wait, Yes; once the next month's command view shows, again; then the save.
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                        // Set as soon as the question is seen, even if the pacer refuses the
                        // click. The dialog then stays up and the next pass tries again, while no
                        // further Wait is clicked until the month changes.
                        waitAnswered = true;
                        if (pacer.Ready())
                            PushClick(id, x, y);
                    } else if (game.commandPhase && game.calendar.month != month &&
                               PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                        month = game.calendar.month;
                        waitAnswered = false;
                        // fetch_add returns the count before adding: the first new month gives 0 +
                        // 1 = 1 and the waiting goes on, the second gives 1 + 1 = 2 and the stage
                        // becomes SAVE.
                        if (monthsPassed.fetch_add(1) + 1 == kMonthsWaited)
                            stage.store(SAVE);
                    } else if (!waitAnswered && game.commandPhase &&
                               PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y) && pacer.Ready()) {
                        // waitAnswered is still false here, so if the question does not come up
                        // after this click, Wait is clicked again on a later pass.
                        PushClick(id, x, y);
                    }
                    break;
                case SAVE:
                    if (save.Saved(screens)) {
                        // The digest is copied out now because the program object, and its side
                        // with it, is gone by the time the slot is read back.
                        savedDigest = program.side.packed.load();
                        stage.store(SAVED);
                    } else {
                        save.Step(screens, id);
                    }
                    break;
                case SAVED:
                    // The save list closed, then Exit from the misc menu.
                    if (!pacer.Ready(std::chrono::milliseconds(800)))
                        break;
                    if (PaneCentre(screens, LAYOUT_SAVE_LOAD_COMMENT, "BTN_CANCEL", &x, &y) ||
                        PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y) ||
                        PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y)) {
                        // The search above stops at the first button found. With neither save
                        // screen showing, that button is Exit, so the stage moves on; a click on
                        // Cancel leaves the stage at SAVED.
                        if (!Shown(screens, LAYOUT_SAVE_LOAD) && !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT))
                            stage.store(EXIT);
                        PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                case EXIT:
                    if (!program_user::ClickYes(screens, id) && pacer.Ready(std::chrono::milliseconds(3000)) &&
                        PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y))
                        PushClick(id, x, y);
                    else if (pacer.Ready(std::chrono::milliseconds(3000)) &&
                             PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y))
                        PushClick(id, x, y);
                    break;
                default: break;
                }
            }
        });
        const int exitCode = RunProgramWithin(600, screens, program.services, program.headless.platform, [&] {
            return "stage " + std::to_string(stage.load()) + ", months " + std::to_string(monthsPassed.load());
        });
        // The user thread holds references to the program's screens and game, so it must be
        // stopped and joined before this block destroys them.
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    ASSERT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    // Only the first 15 characters are compared, the length of the expected name, so the name in
    // the game may carry more text after it.
    EXPECT_EQ(chosenScenario.compare(0, scenarioName.size(), scenarioName), 0) << chosenScenario;
    EXPECT_EQ(generalsInGame, GENERAL_COUNT) << "every general record of the world is in the game";
    EXPECT_EQ(monthsPassed.load(), kMonthsWaited);
    // A digest of 0 would mean that no save was recorded, and the comparison at the end could then
    // match by accident.
    ASSERT_NE(savedDigest, 0u);

    // The slot read back by the file jobs into another game is the game that was saved (the program let go
    // of its strings, which name the save folders, when it ended).
    ASSERT_TRUE(LoadAppStrings());
    CRunningGame loaded;
    program_user::DigestSaveSide side(loaded);
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};
    manager.SetRunningGameSide(&side);
    // Slots are counted from 0 here, so the fifth slot is number 4. The side and the slot number
    // must both be set before the job starts.
    manager.SetSlotNumber(4);
    ASSERT_TRUE(jobs.Start(FILE_JOB_READ_SAVE, SAVE_DATA_GAME_SLOT));
    while (jobs.IsBusy())
        std::this_thread::yield();
    ASSERT_TRUE(jobs.GetResult()) << "file found " << worker.GetReadFileFound() << ", fault "
                                  << static_cast<int>(worker.GetFault()) << [&] {
                                         std::string names = "; the play folder holds:";
                                         std::error_code error;
                                         // The folder listing is built only when the assertion
                                         // fails. Because an error code is passed, a folder that
                                         // cannot be opened gives an empty list instead of an
                                         // exception.
                                         const auto folder = CSaveLoadWorker::GetKindFolder(SAVE_DATA_GAME_SLOT);
                                         for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                                             names += " " + entry.path().filename().string();
                                         return names + " (" + folder.string() + ")";
                                     }();
    EXPECT_EQ(side.taken.load(), savedDigest);
}

}  // namespace
