// The whole program, in-process and headless: months of the demo world played through the screens by one
// human ruler who waits out each of them. In the third month he saves into slot 5 and plays on to the fifth
// month's command view, where the game's digest is taken (a save into slot 6); then back to the title, slot 5
// is loaded through the title's Load, and the same months are waited out again: the loaded game reaches the
// same digest (a save into slot 7) as the game that went on after its save.
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <thread>

namespace {

using program_user::FifthRowSlot;
using program_user::PaneCentre;
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::SaveLoadProgram;
using program_user::Shown;

// Months after the first command view. Partial: the year (a save in the sixth month, the digest twelve months
// in) is cut to a save in the third month and the digest in the fifth, as each month takes many seconds
// through the screens; and the ruler only waits (no domestic, personnel, diplomacy or war commands).
constexpr int kSaveMonth = 2;
constexpr int kDigestMonth = 4;

TEST(YearPlay, ASaveLoadedAgainPlaysOnAsTheGameThatWentOnAfterIt) {
    test_support::ScopedUserHome home;

    enum EStage { TITLE, PLAY, SAVE_MID, SAVE_END, CLOSE_LIST, TO_TITLE, LOAD, LOADING, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<int> run{0};        // 0 the game that goes on after its save, 1 the save loaded
    std::atomic<int> monthsIn{-1};  // months since the first command view
    int startMonth = -1;            // year x 12 + month of the first command view
    int loadedMonthsIn = -1;
    uint64_t savedDigest = 0;
    uint64_t takenDigest = 0;
    uint64_t yearDigest[2] = {0, 0};
    const auto started = std::chrono::steady_clock::now();
    {
        SaveLoadProgram program;
        CScreenManager& screens = program.screens;
        CRunningGame& game = program.game;
        // The rules' pauses at their shortest: they pace what is shown and change nothing the rules decide.
        game.settings.fixWaitValue = 1;
        std::atomic<bool> done{false};
        std::thread user([&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(280);
            program_user::SNewGameWalk newGame;
            program_user::SSlotSaveWalk save;
            program_user::SClickPacer pacer;
            bool waitAnswered = false;
            const SCountryData* answeredCountry = nullptr;  // whose command view the last Wait was answered in
            uint64_t packedBefore = 0;
            const auto monthIndex = [&] { return game.calendar.year * 12 + game.calendar.month; };
            while (!done.load() && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(120));
                const program_user::CLook looking(program.headless.turn);
                uint32_t id = 0;
                if (program_user::StepOpening(screens, program.shellScreens, "year stage " + std::to_string(stage.load()), id))
                    continue;
                int32_t x = 0;
                int32_t y = 0;
                if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                    if (pacer.Ready(std::chrono::milliseconds(600)))
                        PushClick(id, 8, 8);
                    continue;
                }
                const bool waitShown = game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y);
                switch (stage.load()) {
                case TITLE:
                    if (waitShown) {
                        startMonth = monthIndex();
                        monthsIn.store(0);
                        stage.store(PLAY);
                    } else if (!program_user::StepNewGame(screens, id, newGame) && !Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                               pacer.Ready()) {
                        PushClick(id, 8, 8);
                    }
                    break;
                case PLAY:
                    // Wait, Yes, in each command view (the ruler's countries take turns, each its own); each
                    // new month's first command view is counted; the save in the sixth month (the first run
                    // only) and the digest a year in.
                    if (!game.commandPhase)
                        waitAnswered = false;
                    if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                        waitAnswered = true;
                        answeredCountry = game.turn.currentCountry;
                        if (pacer.Ready())
                            PushClick(id, x, y);
                    } else if (waitShown && monthIndex() - startMonth != monthsIn.load()) {
                        monthsIn.store(monthIndex() - startMonth);
                        waitAnswered = false;
                        if (std::getenv("KV_E2E_TRACE") != nullptr)
                            std::fprintf(stderr, "run %d, month %d after %d s\n", run.load(), monthsIn.load(),
                                         static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                                              std::chrono::steady_clock::now() - started)
                                                              .count()));
                        if (monthsIn.load() == kSaveMonth && run.load() == 0) {
                            save = program_user::SSlotSaveWalk{};
                            save.slot = 5;
                            packedBefore = program.side.packed.load();
                            stage.store(SAVE_MID);
                        } else if (monthsIn.load() >= kDigestMonth) {
                            save = program_user::SSlotSaveWalk{};
                            save.slot = 6 + run.load();  // a slot of its own: no question about overwriting
                            packedBefore = program.side.packed.load();
                            stage.store(SAVE_END);
                        }
                    } else if (waitShown && (!waitAnswered || game.turn.currentCountry != answeredCountry) &&
                               pacer.Ready()) {
                        // The next country's command view can follow the last one's between two looks, with no
                        // look seeing the command phase end: its own Wait is told by the country.
                        waitAnswered = false;
                        PushClick(id, x, y);
                    }
                    break;
                case SAVE_MID:
                case SAVE_END:
                    // Saved once the comment entry is gone from the list after Decide and the game was packed
                    // anew (the entry can read empty as Decide is clicked, its text shown a little later).
                    if (save.Saved(screens) ||
                        (save.step == 4 && !Shown(screens, LAYOUT_SAVE_LOAD_COMMENT) && Shown(screens, LAYOUT_SAVE_LOAD) &&
                         program.side.packed.load() != packedBefore)) {
                        if (stage.load() == SAVE_MID)
                            savedDigest = program.side.packed.load();
                        else
                            yearDigest[run.load()] = program.side.packed.load();
                        stage.store(CLOSE_LIST);
                    } else {
                        save.Step(screens, id);
                    }
                    break;
                case CLOSE_LIST:
                    // Out of the save list (a queued click that opened the slot again is answered No, its comment
                    // entry cancelled), back to the command view: on with the year, back to the title, or out.
                    if (!pacer.Ready(std::chrono::milliseconds(600)))
                        break;
                    if (program_user::StepOutOfSaveList(screens, id))
                        break;
                    if (waitShown)
                        stage.store(monthsIn.load() < kDigestMonth ? PLAY : run.load() == 0 ? TO_TITLE : EXIT);
                    break;
                case TO_TITLE:
                    // Yes to the question, the misc menu's New; once the title shows again, its Load.
                    if (program.shellScreens.titles.load() >= 2 && Shown(screens, LAYOUT_TITLE_MENU)) {
                        stage.store(LOAD);
                    } else if (program_user::ClickYes(screens, id)) {
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
                        if (pacer.Ready(std::chrono::milliseconds(800)))
                            PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y) && pacer.Ready()) {
                        PushClick(id, x, y);
                    }
                    break;
                case LOAD:
                    // The title's Load, slot 5's row.
                    if (!pacer.Ready(std::chrono::milliseconds(800)))
                        break;
                    if (Shown(screens, LAYOUT_SAVE_LOAD) && FifthRowSlot(screens) != "5") {
                        if (!FifthRowSlot(screens).empty() && PaneCentre(screens, LAYOUT_SAVE_LOAD, "BTN_CANCEL", &x, &y))
                            PushClick(id, x, y);
                    } else if (PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        PushClick(id, x, y);
                        stage.store(LOADING);
                    } else if (PaneCentre(screens, LAYOUT_TITLE_MENU, "BTN_TITLE_MENU_00", &x, &y)) {
                        PushClick(id, x, y);
                    }
                    break;
                case LOADING:
                    if (program.side.taken.load() != 0 && waitShown && !Shown(screens, LAYOUT_SAVE_LOAD)) {
                        takenDigest = program.side.taken.load();
                        loadedMonthsIn = monthIndex() - startMonth;
                        monthsIn.store(loadedMonthsIn);
                        waitAnswered = false;
                        run.store(1);
                        stage.store(PLAY);
                    } else if (pacer.Ready() && FifthRowSlot(screens) == "5" &&
                               PaneCentre(screens, LAYOUT_SAVE_LOAD, "NLIST_ROW_04", &x, &y)) {
                        // Again should the first click have come before the dialog took input.
                        PushClick(id, x, y);
                    }
                    break;
                case EXIT:
                    // The misc menu's Exit, Yes to the question.
                    if (program_user::ClickYes(screens, id))
                        break;
                    if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_EXIT", &x, &y) ||
                        PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                        if (pacer.Ready(std::chrono::milliseconds(2000)))
                            PushClick(id, x, y);
                    }
                    break;
                default: break;
                }
            }
        });
        const int exitCode = RunProgramWithin(290, screens, program.services, program.headless.platform, [&] {
            return "stage " + std::to_string(stage.load()) + ", run " + std::to_string(run.load()) + ", month " +
                   std::to_string(monthsIn.load());
        });
        done.store(true);
        user.join();
        EXPECT_EQ(exitCode, 0);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    RecordProperty("seconds", static_cast<int>(seconds.count()));
    ASSERT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load() << " of run " << run.load()
                                  << ", month " << monthsIn.load();
    ASSERT_NE(savedDigest, 0u);
    EXPECT_EQ(takenDigest, savedDigest) << "the game loaded is the game that was saved";
    EXPECT_EQ(loadedMonthsIn, kSaveMonth);
    ASSERT_NE(yearDigest[0], 0u);
    EXPECT_EQ(yearDigest[1], yearDigest[0]) << "the loaded game ended the year as the game that went on";
}

}  // namespace
