#pragma once
#include "data/GameTables.h"

class CRunningGame;

// Sets the country's done-this-turn flag and marks the game modified.
void EndCountryTurn(CRunningGame& game, SCountryData* country);
// True when the current influence's turn was interrupted or the current country lost its owner: computer
// steps and command handlers stop on it.
bool ShouldEndCountryTurn(CRunningGame& game);
