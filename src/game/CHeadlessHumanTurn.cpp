/*
 * Runs a human turn from scripts, with a fallback for the command phase only.
 */
#include "game/CHeadlessHumanTurn.h"

#include "game/CRunningGame.h"
#include "game/CountryTurn.h"

void CHeadlessHumanTurn::OnCommandFrame(CRunningGame& game) {
    if (commandFrame) {
        // A script replaces the fallback entirely, so it must end the turn itself.
        commandFrame(game);
        return;
    }
    if (game.turn.currentCountry != nullptr)
        EndCountryTurn(game, game.turn.currentCountry);
}

void CHeadlessHumanTurn::RunWanderTurn(CRunningGame& game) {
    if (wanderTurn)
        wanderTurn(game);
}
