/*
 * Passes the rules' fixed sound effects and the looping country music on to the presenter, and
 * leaves the music alone when there is no country to take a number from.
 */
#include "game/RuleSounds.h"

#include "game/CRunningGame.h"

void PlayNoticeSe(CRunningGame& game) { game.Presenter().PlaySe(SE_NOTICE); }
void PlaySuccessSe(CRunningGame& game) { game.Presenter().PlaySe(SE_SUCCESS); }
void PlayFailureSe(CRunningGame& game) { game.Presenter().PlaySe(SE_FAILURE); }

void PlayCountryBgm(CRunningGame& game, const SCountryData* country) {
    if (country != nullptr)
        game.Presenter().PlayBgm(country->bgm, true);
}

void PlayBattleCountryBgm(CRunningGame& game) {
    if (game.battle.country != nullptr)
        game.Presenter().PlayBgm(game.battle.country->battleBgm, true);
}

int32_t CurrentCountryBgm(const CRunningGame& game) {
    // A country still set in another phase gives -1 too.
    if (game.phase != TURN_PHASE_RULERS_ACT || game.turn.currentCountry == nullptr)
        return -1;
    return game.turn.currentCountry->bgm;
}
