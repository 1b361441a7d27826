#pragma once
// What the whole-program tests of long plays share: a user scenario file put in the user's scenario folder
// before the program starts, a new game on a scenario row found by its name, and a save into a slot through
// the misc menu.
#include "util/AppStrings.h"
#include "data/CFileJobManager.h"
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/CSaveLoadWorker.h"
#include "data/SOptionData.h"
#include "e2e/ProgramUser.h"
#include "e2e/SaveLoadProgram.h"
#include "e2e/war/BattleProgram.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"

#include <algorithm>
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
// the screens over a year of commands. The walks below (a scenario row by its name, a save into a chosen slot,
// a command given through the command view's menus) serve the longer plays.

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

// One click of a command's path: a pane of a slot that the click before opened. A step on the keypad brings
// its number to `keypad` instead (its maximum when that is "max").
struct SPathStep {
    int32_t slot;
    std::string pane;
    std::string keypad;
};

// A command given from the command view through its menus and pages, one look at a time: the deepest step of
// the path that shows is clicked (each page given a few looks to take input, each click time to take effect:
// the screen changes, or a while passes should the click have been lost, so that a click is not repeated onto
// the page it opened), then Yes to the strategist's question. The walk ends once the command view shows again
// with nothing of the path over it, and `settled` (what the command leaves behind, an envoy's report say)
// holds, or a long while has passed. A command the rules refuse (its first menu click answered by a notice) is
// tried a few times, then left.
class CCommandPathWalk {
public:
    explicit CCommandPathWalk(std::vector<SPathStep> steps = {}) : m_steps(std::move(steps)) {}

    // One look; true once the walk is over.
    bool Step(CScreenManager& screens, uint32_t id, bool menuReady, bool settled) {
        if (m_over || m_steps.empty())
            return true;
        int32_t x = 0;
        int32_t y = 0;
        if (m_lastClicked && PaneCentre(screens, CCommonYesNoSafeDialog::kSlot, "BTN_YES", &x, &y)) {
            m_clicks.fallback = std::chrono::milliseconds(1500);
            if (m_clicks.Ready(screens))
                PushClick(id, x, y);
            return false;
        }
        for (int i = static_cast<int>(m_steps.size()) - 1; i >= std::max(m_reached, 0); --i) {
            const SPathStep& step = m_steps[static_cast<size_t>(i)];
            if (!Shown(screens, step.slot) || (i == 0 && (!menuReady || m_lastClicked)))
                continue;
            m_idleSince = {};
            if (i != m_shownStep) {
                m_shownStep = i;
                m_shownLooks = 0;
            }
            if (++m_shownLooks < 4)
                return false;
            if (!step.keypad.empty()) {
                m_reached = i;
                const std::string target =
                    step.keypad == "max" ? PaneText(screens, LAYOUT_NUMKEYBOARD, "BTN_MAX_TXT") : step.keypad;
                if (!target.empty() && m_keypad.Step(screens, id, target) && i + 1 == static_cast<int>(m_steps.size()))
                    m_lastClicked = true;
                return false;
            }
            m_clicks.fallback = std::chrono::milliseconds(i == 0 ? 1500 : 3000);
            if (PaneCentre(screens, step.slot, step.pane.c_str(), &x, &y) && m_clicks.Ready(screens)) {
                PushClick(id, x, y);
                m_opened += i == 0 ? 1 : 0;
                m_reached = i;
                m_lastClicked = i + 1 == static_cast<int>(m_steps.size());
            }
            return false;
        }
        // Nothing of the path shows: the command ran (or was refused), back at the command view.
        if (!menuReady)
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (m_idleSince == std::chrono::steady_clock::time_point{})
            m_idleSince = now;
        const auto idle = now - m_idleSince;
        if (m_lastClicked) {
            given = true;
            m_over = (settled && idle > std::chrono::milliseconds(400)) || idle > std::chrono::seconds(60);
        } else if (idle > std::chrono::milliseconds(4800)) {
            // The first menu's click came to nothing the rules let the command go ahead with: again, a few times.
            m_over = m_opened >= 3;
            m_reached = 0;
            m_idleSince = {};
        }
        return m_over;
    }

    bool given = false;  // the path's last step was clicked, and the command view came back
    // Whether the path's last step was clicked.
    bool LastClicked() const { return m_lastClicked; }

private:
    std::vector<SPathStep> m_steps;
    program_user::SKeypadUser m_keypad;
    program_user::SScreenPacer m_clicks{.settle = std::chrono::milliseconds(150)};
    int m_reached = 0;
    int m_shownStep = -1;
    int m_shownLooks = 0;
    std::chrono::steady_clock::time_point m_idleSince{};  // since nothing of the path shows
    int m_opened = 0;
    bool m_lastClicked = false;
    bool m_over = false;
};

// The paths of the commands a ruler gives in his command view: charity (a general, `rice` on the keypad),
// a search for hidden talent (the personnel menu, a general), an alliance envoy (the diplomacy menu, the first
// ruler listed, the first general).
inline std::vector<SPathStep> CharityPath(const std::string& rice) {
    return {{LAYOUT_MAINCOMMAND_NEW, "BTN_HODOKOSHI", ""},
            {LAYOUT_MOVE_BUSYOU, "NLIST_ROW_00", ""},
            {LAYOUT_NUMKEYBOARD, "", rice}};
}
inline std::vector<SPathStep> SearchPath() {
    return {{LAYOUT_MAINCOMMAND_NEW, "BTN_JINJI", ""},
            {LAYOUT_MAINCOMMAND_NEW_PERSONNAL, "BTN_SEARCH", ""},
            {LAYOUT_BUSYOU_02, "NLIST_ROW_00", ""}};
}
inline std::vector<SPathStep> AlliancePath() {
    return {{LAYOUT_MAINCOMMAND_NEW, "BTN_GAIKOU", ""},
            {LAYOUT_MAINCOMMAND_NEW_DIPLOMACY, "BTN_ALLIANCE", ""},
            {LAYOUT_MOVE_KUNSYU, "NLIST_ROW_00", ""},
            {LAYOUT_MOVE_BUSYOU, "NLIST_ROW_00", ""}};
}

}  // namespace year_walks
