#include "commands/kit/CommandReport.h"

#include "app/program/MainLoop.h"
#include "game/CRunningGame.h"
#include "game/StatusPanels.h"

namespace commands {

void MarkGameModified(CRunningGame& game) {
    game.SetGameModified(true);
    // The program's own flag decides the questions of quitting and loading; it follows the game's.
    if (game.modified)
        ::SetGameModified(true);
}

void ReportResult(CRunningGame& game, const char* text, int sound) {
    game.Presenter().PlaySe(sound);
    game.Presenter().ShowNotice(text != nullptr ? text : "");
    if (game.turn.currentCountry != nullptr)
        RefreshCountryPanels(game, game.turn.currentCountry);
}

}  // namespace commands
