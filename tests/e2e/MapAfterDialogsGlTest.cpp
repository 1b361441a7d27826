// The whole program, in-process and headless: the main map after the first dialogs of a turn. A new game on
// the demo scenario with one human ruler, whose states pulse and flare on the map; then in the command view
// the develop command's general list and the information menu's state list, each opened and left with a right
// click. After each, once the command view shows again, the frame the program presented is the frame a whole
// redraw of every slot gives: the map's redraws around the pulsing states keep every state plate. The scenario
// played renamed a state: the map labels it with its new name.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "e2e/CampaignProgram.h"
#include "e2e/ProgramUser.h"
#include "data/SCountryData.h"
#include "orvik_plume/CCommonNotifyMessageDialog.h"
#include "support/TempFolder.h"
#include "support/WholeRedrawCheck.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using program_user::CampaignProgram;
using program_user::PaneCentre;
using program_user::PushClick;
using program_user::Shown;

// A command that opens a dialog from the command view: the menu's button, then (when given) a button of the
// sub-menu it opens; then (when given) the first row of a list, and the slot whose showing is checked.
struct SDialogWalk {
    const char* name;
    const char* menuButton;
    int32_t subMenu;
    const char* subButton;
    int32_t rowSlot;
    int32_t insideSlot;
};
constexpr SDialogWalk kWalks[] = {
    {"develop-general-list", "BTN_KAIHATSU", -1, nullptr, -1, -1},
    {"state-list", "BTN_JOUHOU", LAYOUT_MAINCOMMAND_NEW_INFO, "BTN_TERRITORY_LIST", -1, -1},
    {"develop-keypad", "BTN_KAIHATSU", -1, nullptr, LAYOUT_MOVE_BUSYOU, LAYOUT_NUMKEYBOARD},
};

constexpr uint8_t kRenamedState = 4;
constexpr const char* kRenamedName = "Westmark";

TEST(MapAfterDialogs, TheCommandViewAfterEachDialogShowsWhatAWholeRedrawShowsWithEveryStateByItsName) {
    test_support::ScopedUserHome home;
    CampaignProgram program;
    CScreenManager& screens = program.screens;
    test_support::CWholeRedrawCheck check(screens);
    // The scenario's state 5 carries another name than the map's picture of the demo world.
    program.shellScreens.SetCampaignStart([&program] {
        const bool begun = program.campaign.BeginNewCampaign();
        if (SCountryData* state = program.game.Country(kRenamedState)) {
            std::memset(state->name, 0, sizeof(state->name));
            std::strcpy(state->name, kRenamedName);
        }
        return begun;
    });
    std::string renamedLabel;

    enum EStage { TITLE, OPEN, SUB, IN_DIALOG, BACK, EXIT };
    std::atomic<int> stage{TITLE};
    std::atomic<bool> done{false};
    size_t walk = 0;
    std::vector<std::string> failures;
    std::vector<std::string> checked;
    std::thread user([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(500);
        program_user::SNewGameWalk newGame;
        program_user::SClickPacer pacer;
        program_user::SClickPacer menuClicks;
        program_user::SClickPacer exitPacer;
        std::string commandView;  // the slots the command view shows
        auto settledSince = std::chrono::steady_clock::now();
        std::string lastSeen;
        while (!done.load() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const program_user::CLook looking(program.headless.turn);
            uint32_t id = 0;
            if (program_user::StepOpening(screens, program.shellScreens, "stage " + std::to_string(stage.load()), id))
                continue;
            const std::string seen = program_user::ShownSlots(screens);
            if (seen != lastSeen) {
                lastSeen = seen;
                settledSince = std::chrono::steady_clock::now();
            }
            const bool still = std::chrono::steady_clock::now() - settledSince > std::chrono::milliseconds(800);
            int32_t x = 0;
            int32_t y = 0;
            if (Shown(screens, CCommonNotifyMessageDialog::kSlot)) {
                if (pacer.Ready())
                    PushClick(id, 8, 8);
                continue;
            }
            const bool inCommandView = program.game.commandPhase &&
                                       PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, "BTN_TAIKI", &x, &y) &&
                                       (commandView.empty() || seen == commandView);
            switch (stage.load()) {
            case TITLE:
                if (inCommandView && still) {
                    commandView = seen;
                    renamedLabel = program_user::PaneText(screens, LAYOUT_MAINMAP, "Name05");
                    if (std::string failure = check.Check("command-view"); !failure.empty())
                        failures.push_back(failure);
                    checked.push_back("command-view");
                    stage.store(OPEN);
                } else if (!program.game.commandPhase && !program_user::StepNewGame(screens, id, newGame) &&
                           !Shown(screens, LAYOUT_MAINCOMMAND_NEW) && pacer.Ready()) {
                    PushClick(id, 8, 8);
                }
                break;
            case OPEN:
                if (walk >= std::size(kWalks)) {
                    stage.store(EXIT);
                } else if (inCommandView && still && menuClicks.Ready(std::chrono::milliseconds(2500)) &&
                           PaneCentre(screens, LAYOUT_MAINCOMMAND_NEW, kWalks[walk].menuButton, &x, &y)) {
                    PushClick(id, x, y);
                    stage.store(kWalks[walk].subMenu >= 0 ? SUB : IN_DIALOG);
                }
                break;
            case SUB:
                if (PaneCentre(screens, kWalks[walk].subMenu, kWalks[walk].subButton, &x, &y) && still &&
                    menuClicks.Ready(std::chrono::milliseconds(1500))) {
                    PushClick(id, x, y);
                    stage.store(IN_DIALOG);
                }
                break;
            case IN_DIALOG:
                // The dialog shows (the command view's slots have changed and hold still): its first row when
                // the walk takes one, its inside checked, and right clicks leave it.
                if (seen == commandView || !still || Shown(screens, LAYOUT_MAINCOMMAND_NEW_INFO))
                    break;
                if (kWalks[walk].rowSlot >= 0 && !Shown(screens, kWalks[walk].insideSlot)) {
                    if (menuClicks.Ready(std::chrono::milliseconds(2500)) &&
                        PaneCentre(screens, kWalks[walk].rowSlot, "NLIST_ROW_00_CELLS", &x, &y))
                        PushClick(id, x, y);
                    break;
                }
                if (kWalks[walk].insideSlot >= 0) {
                    const std::string inside = std::string(kWalks[walk].name) + "-inside";
                    if (std::string failure = check.Check(inside); !failure.empty())
                        failures.push_back(failure + "; slots shown:" + seen);
                    checked.push_back(inside);
                }
                if (menuClicks.Ready(std::chrono::milliseconds(1500))) {
                    PushClick(id, 640, 400, SDL_BUTTON_RIGHT);
                    stage.store(BACK);
                }
                break;
            case BACK:
                if (inCommandView && still) {
                    if (std::string failure = check.Check(kWalks[walk].name); !failure.empty())
                        failures.push_back(failure);
                    checked.push_back(kWalks[walk].name);
                    ++walk;
                    stage.store(OPEN);
                } else if (seen != commandView && still && menuClicks.Ready(std::chrono::milliseconds(3000))) {
                    // The right click came before the dialog took input.
                    PushClick(id, 640, 400, SDL_BUTTON_RIGHT);
                }
                break;
            case EXIT:
                if (program_user::StepLeaveToTitle(screens, id, program.shellScreens.titles.load(), exitPacer))
                    stage.store(EXIT + 1);
                break;
            default: program_user::StepExitFromTitle(screens, id); break;
            }
        }
    });
    const int exitCode = program_user::RunProgramWithin(
        560, screens, program.services, program.headless.platform,
        [&] { return "stage " + std::to_string(stage.load()) + ", walk " + std::to_string(walk); });
    done.store(true);
    user.join();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(walk, std::size(kWalks)) << "the walk got as far as stage " << stage.load();
    EXPECT_EQ(renamedLabel, kRenamedName) << "the map's label of the renamed state";
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    std::string names;
    for (const std::string& name : checked)
        names += " " + name;
    RecordProperty("checked", names);
    std::printf("frame checks:%s; %d checks in %lld ms\n", names.c_str(), check.Checks(),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(check.Spent()).count()));
}

}  // namespace
