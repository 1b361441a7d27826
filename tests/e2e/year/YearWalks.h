#pragma once
// What the whole-program tests of long plays share: a user scenario file put in the user's scenario folder
// before the program starts, a new game on a scenario row found by its name, and a save into a slot through
// the misc menu.
#include "app/util/AppStrings.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace year_walks {

// A save and a load both reseed the running game from the saved state and put back what the save does not
// carry, so a loaded game plays on as the game that went on after its save: YearPlayGlTest shows it through
// the screens. Partial: that test waits out a few months (a save in the third, the digest in the fifth), not
// a year with a save in the sixth month, and its ruler gives no domestic, personnel, diplomacy or war
// commands. The walks below (a scenario row by its name, a save into a chosen slot) serve the longer plays.

using program_user::PaneCentre;
using program_user::PaneText;
using program_user::PushClick;
using program_user::Shown;

// Writes a user scenario file named `fileName` (image and battlefields) into the user's scenario folder,
// through the save-data manager's own file job, as the editor would. False when it could not be written.
inline bool WriteUserScenario(const std::string& fileName, const CScenarioImage& image,
                              const std::vector<SBattleFieldData>& battleFields) {
    if (!LoadAppStrings())
        return false;
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
    CSaveLoadWorker worker{manager};
    CFileJobManager jobs{manager, worker, 99};
    manager.ScenarioData().image = image;
    std::memcpy(manager.ScenarioData().battleFields, battleFields.data(),
                std::min(sizeof(manager.ScenarioData().battleFields), battleFields.size() * sizeof(SBattleFieldData)));
    manager.SetFileName(fileName);
    if (!jobs.Start(FILE_JOB_FILL_AND_WRITE, SAVE_DATA_USER_SCENARIO))
        return false;
    while (jobs.IsBusy())
        std::this_thread::yield();
    return jobs.GetResult();
}

// One step of a new game from the title on the scenario whose list row shows `name` (its first words), with
// the ruler list's first ruler: on the scenario list the row is found by its name (on the user scenarios' tab
// when the built-in ones do not show it) and chosen, then OK; the
// other pages go as program_user::StepNewGame takes them. False when none of the new game's screens shows.
struct SScenarioRowWalk {
    program_user::SNewGameWalk rest;
    program_user::SClickPacer clicks;
    bool rowClicked = false;
};
inline bool StepNewGameOn(CScreenManager& screens, uint32_t windowId, const std::string& name, SScenarioRowWalk& walk) {
    if (Shown(screens, LAYOUT_SCENARIO_CONFIRM) || Shown(screens, LAYOUT_SCENARIO_KUNSYU) ||
        !Shown(screens, LAYOUT_SCENARIO_SELECT))
        return program_user::StepNewGame(screens, windowId, walk.rest);
    // The row and OK by turns, each given time to take effect; OK after the row long enough for the ruler
    // list to take the screen.
    if (!walk.clicks.Ready(std::chrono::milliseconds(walk.rowClicked ? 800 : 3000)))
        return true;
    int32_t x = 0;
    int32_t y = 0;
    if (walk.rowClicked) {
        if (PaneCentre(screens, LAYOUT_SCENARIO_SELECT, "BTN_OK", &x, &y))
            PushClick(windowId, x, y);
        walk.rowClicked = false;
        return true;
    }
    for (int row = 0; row < 8; ++row) {
        char pane[32];
        std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d_CELLS", row);
        const std::string shown = PaneText(screens, LAYOUT_SCENARIO_SELECT, (std::string(pane) + "_2").c_str());
        if (std::getenv("KV_E2E_TRACE") != nullptr)
            std::fprintf(stderr, "scenario row %d: '%s'\n", row, shown.c_str());
        if (shown.compare(0, name.size(), name) == 0 && PaneCentre(screens, LAYOUT_SCENARIO_SELECT, pane, &x, &y)) {
            PushClick(windowId, x, y);
            walk.rowClicked = true;
            return true;
        }
    }
    // Not on this tab: the user scenarios' tab.
    if (PaneCentre(screens, LAYOUT_SCENARIO_SELECT, "TAB_00", &x, &y))
        PushClick(windowId, x, y);
    return true;
}

// The save walk into any slot of the save list's first page.
using program_user::SSlotSaveWalk;

}  // namespace year_walks
