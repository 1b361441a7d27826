/*
 * Marks a country as done for the turn and tells running commands and computer steps when they
 * have to stop.
 */
#include "game/CountryTurn.h"

#include "game/CRunningGame.h"
#include "game/GameDataOps.h"

void EndCountryTurn(CRunningGame& game, SCountryData* country) {
    if (country == nullptr)
        return;
    country->countryFlags |= COUNTRY_FLAG_ACTED;
    game.SetGameModified(true);
}

bool ShouldEndCountryTurn(CRunningGame& game) {
    return IsTurnInterrupted(game.turn.currentInfluence) || IsCountryUnowned(game.turn.currentCountry);
}
