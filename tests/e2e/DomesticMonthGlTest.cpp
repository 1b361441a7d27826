// The whole program, in-process and headless: a new game on the demo scenario with one human ruler; in the
// first month the ruler gives charity (a general, 500 rice on the keypad, Yes to the strategist) and
// conscripts (a general, 5 hundreds on the keypad, the raised soldiers handed to the governor's unit on the
// distribution page), then waits; the month runs on to the next command view; back to the title and Exit.
// The run prints no "unregistered" texture line on the way.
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
#include "game/GameDataOps.h"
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
#include "e2e/RecordedDebugLines.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
using program_user::PushClick;
using program_user::RunProgramWithin;
using program_user::Shown;
using program_user::StepNewGame;

constexpr int32_t kDomesticKeypadSlot = 89;
constexpr int32_t kDomesticMilitaryMenuSlot = 53;


// What the keypad showed when the user last pressed one of its buttons, and how long he has waited since.
struct SKeypadPresses {
    std::string shownAtPress = "-";
    int waited = 0;
    int patience = 20;  // calls to wait for a press to show; doubled whenever a press was taken twice
};

// The keypad's number reaches `target` by its own buttons, one press a call: the next digit, Clear after a
// wrong one, then OK. A loaded machine may not have taken the last press yet: the next one waits until the
// shown number changed (or a while has passed), so that no digit is pressed twice.
bool StepKeypadTo(CScreenManager& screens, uint32_t id, const std::string& target, SKeypadPresses& presses) {
    int32_t x = 0;
    int32_t y = 0;
    std::string shown = PaneText(screens, kDomesticKeypadSlot, "COUNT_TXT");
    if (shown == "0")
        shown.clear();
    if (shown == presses.shownAtPress && ++presses.waited < presses.patience)
        return false;
    presses.shownAtPress = shown;
    presses.waited = 0;
    std::string pane;
    if (shown == target)
        pane = "BTN_OK";
    else if (shown.size() < target.size() && target.compare(0, shown.size(), shown) == 0)
        pane = std::string("BTN_NUM") + target[shown.size()];
    else {
        // A press shown late was pressed again: wait longer from now on, or the digits never settle.
        pane = "BTN_CLEAR";
        presses.patience = std::min(presses.patience * 2, 200);
    }
    if (std::getenv("KV_E2E_TRACE") != nullptr)
        std::fprintf(stderr, "keypad shows '%s', target '%s': %s\n", shown.c_str(), target.c_str(), pane.c_str());
    if (!PaneCentre(screens, kDomesticKeypadSlot, pane.c_str(), &x, &y))
        return false;
    PushClick(id, x, y);
    return shown == target;
}

TEST(DomesticMonth, TheRulerGivesCharityConscriptsAndWaitsToTheNextMonth) {
    test_support::ScopedUserHome home;
    CampaignProgram program;
    CScreenManager& screens = program.screens;
    CRunningGame& game = program.game;

    enum EStage {
        TITLE, CHARITY_MENU, CHARITY_GENERAL, CHARITY_AMOUNT, CHARITY_END, CONSCRIPT_MENU, CONSCRIPT_SUBMENU,
        CONSCRIPT_GENERAL, CONSCRIPT_AMOUNT, DISTRIBUTE_PICK, DISTRIBUTE_AMOUNT, DISTRIBUTE_CONFIRM, WAIT, MONTH,
        TO_TITLE, EXIT
    };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    std::atomic<int> firstMonth{-1};
    std::atomic<int> secondMonth{-1};
    int32_t riceBefore = -1;
    int32_t riceAfterCharity = -1;
    uint32_t soldiersBefore = 0;
    uint32_t soldiersAfter = 0;
    bool charityGeneralActed = false;
    bool conscriptGeneralActed = false;
    SGeneralData* charityGeneral = nullptr;
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        program_user::SNewGameWalk newGame;
        bool answered = false;
        int settle = 0;
        SKeypadPresses presses;
        program_user::SClickPacer pacer;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            const std::string look = "domestic stage " + std::to_string(stage.load());
            if (program_user::StepOpening(screens, program.shellScreens, look, id))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                PushClick(id, 8, 8);
                continue;
            }
            SCountryData* country = game.turn.currentCountry;
            const bool menuReady = game.commandPhase && Shown(screens, LAYOUT_MAINCOMMAND_NEW) &&
                                   !Shown(screens, LAYOUT_MOVE_BUSYOU) && !Shown(screens, LAYOUT_MOVE_BUSYOU_02);
            switch (stage.load()) {
            case TITLE:
                if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_HODOKOSHI", &x, &y)) {
                    firstMonth.store(game.calendar.month);
                    stage.store(CHARITY_MENU);
                } else if (StepNewGame(screens, id, newGame)) {
                } else if (!Shown(screens, LAYOUT_MAINCOMMAND_NEW)) {
                    PushClick(id, 8, 8);
                }
                break;
            case CHARITY_MENU:
                if (Shown(screens, LAYOUT_MOVE_BUSYOU)) {
                    stage.store(CHARITY_GENERAL);
                } else if (country != nullptr && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_HODOKOSHI", &x, &y) &&
                           pacer.Ready()) {
                    riceBefore = country->rice;
                    PushClick(id, x, y);
                }
                break;
            case CHARITY_GENERAL:
                if (Shown(screens, kDomesticKeypadSlot)) {
                    stage.store(CHARITY_AMOUNT);
                } else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU, "NLIST_ROW_00", &x, &y) && pacer.Ready()) {
                    charityGeneral = country != nullptr ? country->governor : nullptr;
                    PushClick(id, x, y);
                }
                break;
            case CHARITY_AMOUNT:
                if (!Shown(screens, kDomesticKeypadSlot))
                    stage.store(CHARITY_END);
                else
                    StepKeypadTo(screens, id, "500", presses);
                break;
            case CHARITY_END:
                // The strategist's question, when he advises: Yes. The month goes on once the rice was given (a
                // loaded machine may show the menu a while before the question comes), or after a long wait.
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (menuReady && ++settle > 3 && ((country != nullptr && country->rice != riceBefore) || settle > 100)) {
                    settle = 0;
                    riceAfterCharity = country != nullptr ? country->rice : -1;
                    charityGeneralActed = charityGeneral != nullptr && HasGeneralActed(charityGeneral);
                    soldiersBefore = SumCountrySoldiers(country);
                    stage.store(CONSCRIPT_MENU);
                }
                break;
            case CONSCRIPT_MENU:
                if (Shown(screens, kDomesticMilitaryMenuSlot)) {
                    stage.store(CONSCRIPT_SUBMENU);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_GUNJI", &x, &y) && pacer.Ready()) {
                    PushClick(id, x, y);
                }
                break;
            case CONSCRIPT_SUBMENU:
                if (Shown(screens, LAYOUT_MOVE_BUSYOU_02)) {
                    stage.store(CONSCRIPT_GENERAL);
                } else if (PaneCentre(screens, kDomesticMilitaryMenuSlot, "BTN_CONSCRIPTION", &x, &y) && pacer.Ready()) {
                    PushClick(id, x, y);
                }
                break;
            case CONSCRIPT_GENERAL:
                if (Shown(screens, kDomesticKeypadSlot))
                    stage.store(CONSCRIPT_AMOUNT);
                else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU_02, "NLIST_ROW_00", &x, &y) && pacer.Ready())
                    PushClick(id, x, y);
                break;
            case CONSCRIPT_AMOUNT:
                if (!Shown(screens, kDomesticKeypadSlot))
                    stage.store(DISTRIBUTE_PICK);
                else
                    StepKeypadTo(screens, id, "5", presses);
                break;
            case DISTRIBUTE_PICK:
                // The distribution page: the governor's unit (the first row) takes the pool.
                if (Shown(screens, kDomesticKeypadSlot))
                    stage.store(DISTRIBUTE_AMOUNT);
                else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU_02, "NLIST_ROW_00", &x, &y) && ++settle > 3 &&
                         pacer.Ready())
                    PushClick(id, x, y);
                break;
            case DISTRIBUTE_AMOUNT:
                settle = 0;
                if (!Shown(screens, kDomesticKeypadSlot))
                    stage.store(DISTRIBUTE_CONFIRM);
                else
                    StepKeypadTo(screens, id, PaneText(screens, kDomesticKeypadSlot, "BTN_MAX_TXT"), presses);
                break;
            case DISTRIBUTE_CONFIRM:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (menuReady && ++settle > 3 && (SumCountrySoldiers(country) != soldiersBefore || settle > 100)) {
                    soldiersAfter = SumCountrySoldiers(country);
                    int acted = 0;
                    for (SGeneralData* g = country->governor; g != nullptr; g = g->next)
                        acted += HasGeneralActed(g) ? 1 : 0;
                    conscriptGeneralActed = acted == 2;
                    stage.store(WAIT);
                } else if (PaneCentre(screens, LAYOUT_MOVE_BUSYOU_02, "BTN_WIZ_NEXT", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case WAIT:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    answered = true;
                    PushClick(id, x, y);
                } else if (answered) {
                    stage.store(MONTH);
                } else if (PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case MONTH:
                if (PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
                    PushClick(id, x, y);
                } else if (game.commandPhase && game.calendar.month != firstMonth.load() &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_KINOU", &x, &y)) {
                    secondMonth.store(game.calendar.month);
                    PushClick(id, x, y);
                    stage.store(TO_TITLE);
                } else if (game.commandPhase && PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y)) {
                    PushClick(id, x, y);
                }
                break;
            case TO_TITLE:
                if (program_user::StepLeaveToTitle(screens, id, program.shellScreens.titles.load(), pacer))
                    stage.store(EXIT);
                break;
            case EXIT:
                program_user::StepExitFromTitle(screens, id);
                break;
            default: break;
            }
        }
    });
    program_user::CRecordedDebugLines debugLines;
    const int exitCode = RunProgramWithin(660, screens, program.services, program.headless.platform,
                                         [&] { return "stage " + std::to_string(stage.load()); });
    done.store(true);
    user.join();

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(stage.load(), EXIT) << "the play got as far as stage " << stage.load();
    // Every button of the demo layouts finds its look: none is reported as a texture nobody registered.
    EXPECT_EQ(debugLines.Containing("is unregistered"), std::vector<std::string>{});
    EXPECT_EQ(riceAfterCharity, riceBefore - 500) << "the charity gave 500 rice";
    EXPECT_TRUE(charityGeneralActed) << "the charity's general acted";
    EXPECT_EQ(soldiersAfter, soldiersBefore + 500) << "the 500 raised soldiers joined the governor's unit";
    EXPECT_TRUE(conscriptGeneralActed) << "the conscription's general acted too";
    EXPECT_EQ(secondMonth.load(), (firstMonth.load() + 1) % 12) << "Wait ended the turn and the month ran on";
}

}  // namespace
