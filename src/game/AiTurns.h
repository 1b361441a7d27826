#pragma once

class CRunningGame;

// The computer ruler's turn of the current country. What is built so far is its last step: the country's
// turn ends. The plan steps, diplomacy and wars join here.
void RunAiCountryTurn(CRunningGame& game);
// A computer wandering ruler's turn at his location; nothing yet.
void RunWanderingInfluenceTurn(CRunningGame& game);
