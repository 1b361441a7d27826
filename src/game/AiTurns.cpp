#include "game/AiTurns.h"

#include "game/CRunningGame.h"
#include "game/CountryTurn.h"

void RunAiCountryTurn(CRunningGame& game) { EndCountryTurn(game, game.turn.currentCountry); }

void RunWanderingInfluenceTurn(CRunningGame&) {}
