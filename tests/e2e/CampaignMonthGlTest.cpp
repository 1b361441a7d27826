// The whole program, in-process and headless, as kavrel puts it together with the campaign: the opening
// skipped, a new game on the demo scenario with one human ruler, the command view with its date and menu,
// Wait and Yes, the computer rulers' month with its notices clicked away, the next month's command view
// with the new date; then the misc menu's way back to the title, Exit and Yes, and the end of the program.
#include "app/PresentedFrame.h"
#include "app/program/CProgramQuestionDialogs.h"
#include "app/program/CMainFrame.h"
#include "app/program/CMainWindow.h"
#include "app/program/CProgramShellScreens.h"
#include "app/program/ProgramMain.h"
#include "app/screen/CScreenHostInstallation.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "commands/services/CProgramCampaign.h"
#include "commands/services/CProgramCommandScreens.h"
#include "data/CGameDataServices.h"
#include "data/CProgramContentScan.h"
#include "game/CRunningGame.h"
#include "game/CTitleScenarioChoice.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "platform/window/Window.h"
#include "sound/IGameSoundService.h"
#include "support/HeadlessProgramPlatform.h"
#include "support/TempFolder.h"
#include "e2e/FramePng.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::CampaignProgram;
using program_user::PaneCentre;
using program_user::PaneText;
using program_user::Shown;
using program_user::StepNewGame;

using program_user::PushClick;
using program_user::RunProgramWithin;

// Does nothing unless KV_SCREEN_PNG_DIR is set, so an ordinary run never waits for a frame.
// Callers are inside a CLook when they get here, and the frame is read through OutsideLook.
void Shoot(CScreenManager& screens, const char* name) {
    if (std::getenv("KV_SCREEN_PNG_DIR") == nullptr)
        return;
    const std::vector<uint32_t> frame =
        program_user::OutsideLook([&] { return test_support::ReadPresentedFrame(screens, [] {}, 3000); });
    test_support::WriteFramePng(name, frame, 1280, 720);
}


// The program runs on the test's own thread while a second thread plays the user: it polls the
// screens, makes at most one step in a pass and moves the stage on once the screen shows that a
// step has worked. Results are checked after both have ended.
TEST(CampaignMonth, ANewGameRunsThroughWaitToTheNextMonthAndBackToTheTitle) {
    test_support::ScopedUserHome home;
    CampaignProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    // The stages are passed in this order and never backwards. EXIT has no successor: its step is
    // repeated until the program has ended.
    enum EStage { TITLE, FIRST_TURN, MONTH, SECOND_TURN, TO_TITLE, EXIT };
    // The stage is atomic because the program's thread reads it for its progress text while the
    // user thread changes it. The values starting at -1 show afterwards whether their step was
    // reached at all.
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    std::atomic<int> humans{-1};
    std::atomic<int> firstMonth{-1};
    std::atomic<int> secondMonth{-1};
    std::atomic<int> noticesInMonth{0};
    // These strings need no lock: the user thread alone writes them, and they are read after it
    // has been joined.
    std::string firstMonthText;
    std::string secondMonthText;
    std::string firstYearText;
    std::thread user([&] {
        // Shorter than the 660 given to RunProgramWithin, so the user stops clicking before that
        // limit is reached.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        bool answered = false;
        bool onNotice = false;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            // The look lasts to the end of the pass, so the state read and the click that follows
            // from it belong together. The sleep comes before it and stays outside.
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            const std::string look = "stage " + std::to_string(stage.load()) + " phase " + std::to_string(game.phase) +
                                     " cp " + std::to_string(game.commandPhase ? 1 : 0) + " month " +
                                     std::to_string(game.calendar.month);
            // A true result ends the pass, so no stage is stepped while the opening is being dealt
            // with.
            if (program_user::StepOpening(screens, program.shellScreens, look, id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            // A notice can appear at any stage and covers what the stage would click, so it is
            // handled before the switch.
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                // A notice may stay up for several passes and is clicked in each, but it is
                // counted only in the first: three passes on one notice add 1.
                if (!onNotice && stage.load() == MONTH)
                    noticesInMonth.fetch_add(1);
                onNotice = true;
                PushClick(id, 8, 8);
                continue;
            }
            onNotice = false;
            switch (stage.load()) {
            case TITLE:
                // The game has begun once the command view is shown, its Wait button can be found
                // and the command phase is on. Before that, the new game walk is tried; its branch
                // is empty because a true result means this pass is used up, and the title click
                // must not follow.
                if (Shown(screens, LAYOUT_MAINCOMMAND_NEW) && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y) &&
                    game.commandPhase) {
                    int count = 0;
                    for (uint8_t flag : game.turn.humanFlags)
                        count += flag != 0 ? 1 : 0;
                    humans.store(count);
                    // Taken together in one pass, so the stored month and the panel texts describe
                    // the same moment.
                    firstMonth.store(game.calendar.month);
                    firstMonthText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                    firstYearText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_YEAR");
                    Shoot(screens, "command_view");
                    stage.store(FIRST_TURN);
                } else if (StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    // The title display waits for a click.
                    PushClick(id, 8, 8);
                }
                break;
            case FIRST_TURN:
                // Yes, again while the question stays (a click may come before it takes input); the month
                // begins once the question has gone.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    if (!answered)
                        Shoot(screens, "wait_question");
                    // No question on the screen can mean two things: it has not come yet, or it
                    // has been answered and is gone. This flag tells them apart; without it Wait
                    // would be clicked again after the answer.
                    answered = true;
                    PushClick(id, x, y);
                } else if (answered) {
                    stage.store(MONTH);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case MONTH:
                // The ruler's other countries take their turns in the same month: Wait and Yes for each; any
                // question the month asks is answered yes.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (game.commandPhase && game.calendar.month != firstMonth.load() &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    // A changed month alone is not enough, since the command phase has to be back
                    // as well. While the month is still the first one, a command view falls
                    // through to the Wait click below.
                    secondMonth.store(game.calendar.month);
                    secondMonthText = PaneText(screens, LAYOUT_MAININFOHIDUKE_NEW, "TEXT_NUM_MONTH");
                    Shoot(screens, "next_month");
                    stage.store(SECOND_TURN);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case SECOND_TURN:
                // The open menu is looked for before the button that opens it. In the other order
                // a button still found behind the menu would be clicked again and the menu entry
                // never reached.
                if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW_MISC, "BTN_NEW", &x, &y)) {
                    Shoot(screens, "misc_menu");
                    PushClick(id, x, y);
                    stage.store(TO_TITLE);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case TO_TITLE:
                // Called in each pass until it reports the click on Exit; other results leave the
                // stage as it is. It is given the number of titles shown so far.
                if (program_user::StepBackToTitle(screens, id, program.shellScreens.titles.load()) ==
                    program_user::EBackToTitle::ExitClicked)
                    stage.store(EXIT);
                break;
            case EXIT:
                // The quit question is the game's own application question.
                program_user::StepExitFromTitle(screens, id);
                break;
            default: break;
            }
        }
    });
    // Blocks until the program has ended or the limit is reached. The callback supplies the
    // current stage as text.
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    // Has to come before the join: otherwise the user thread would go on polling until its own 600
    // seconds are over.
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    EXPECT_EQ(humans.load(), 1) << "one human ruler plays";
    // Stops the test here, because a month of -1 would make the sums below meaningless: -1 + 1
    // gives 0, which looks like a real month.
    ASSERT_GE(firstMonth.load(), 0) << "the command view came with the menu enabled";
    // The calendar counts months from 0 and the panel from 1, so month 0 is shown as "1".
    EXPECT_EQ(firstMonthText, std::to_string(firstMonth.load() + 1)) << "the date panel shows the month";
    EXPECT_FALSE(firstYearText.empty());
    // The remainder carries the year's end: month 11 is followed by (11 + 1) % 12 = 0, shown as
    // "1".
    EXPECT_EQ(secondMonth.load(), (firstMonth.load() + 1) % 12) << "Wait ended the turn and the month ran on";
    EXPECT_EQ(secondMonthText, std::to_string(secondMonth.load() + 1)) << "the next month's command view shows the new date";
    // The first title comes at the start of the program, so a return to it makes at least two.
    EXPECT_GE(program.shellScreens.titles.load(), 2) << "the misc menu's new game went back to the title";
}

}  // namespace
