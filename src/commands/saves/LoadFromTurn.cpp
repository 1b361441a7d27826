#include "commands/saves/LoadFromTurn.h"

#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "game/CRunningGame.h"
#include "game/Calendar.h"

namespace commands {

bool RunLoadFromTurn(CRunningGame& game, CScreenManager& screens, int32_t viewType) {
    // Executed, not posted: the dialog runs while the turn that chose it is still on the stack, and a game
    // loaded in it only replaces the running one's records; the frames above are left by the unwinding.
    ExecuteCommand(::ID_CMD_LOAD_GAME, 0);
    COrvikApp* app = GetApp();
    if (app == nullptr || app->GetAppState() != APP_STATE_UNWIND)
        return false;
    // A view switched to by the load shows its own menu as it is entered. The menu of a view that stays
    // is shown at once (forced: the resumed turn opens its command phase only after showing the panels).
    if (const CMainFrame* frame = app->GetFrame(); frame != nullptr && frame->GetCurrentType() == viewType) {
        const int32_t menu = viewType == VIEW_WANDER ? LAYOUT_WANDER_COMMAND : LAYOUT_MAINCOMMAND_NEW;
        screens.ShowLayout(menu, true, true);
        screens.SetLayoutAlpha(menu, 255);
    }
    ShowGameDate(game);
    return true;
}

}  // namespace commands
