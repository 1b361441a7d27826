#pragma once
#include "data/CScenarioImage.h"
#include "data/GameTables.h"

#include <cstdint>
#include <vector>

class CRunningGame;

// A country's position on the strategic map as the screen shows it (its centre, in screen pixels).
struct SMapPosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Loads a scenario image into the running game for a new game: the default battlefields (41 records) into
// the battlefield table, the image unpacked (a refused image returns false and changes nothing else), map
// positions (null keeps the scenario's), the country focus list cleared, the fort cells of custom maps
// counted, each ruler's country first in his chain and the year-turned flag cleared.
bool LoadScenarioForNewGame(CRunningGame& game, const CScenarioImage& image, const SBattleFieldData* defaultFields,
                            const SMapPosition* positions = nullptr);
// What a new game does on any scenario once it is in the running game (a built-in one or a user file):
// map positions, the focus list, fort cells, each ruler's country first and the year-turned flag cleared.
void PrepareScenarioForNewGame(CRunningGame& game, const SMapPosition* positions = nullptr);
// The built-in scenario n from the resource archive; false when it cannot be read or is refused.
bool LoadBuiltInScenarioForNewGame(CRunningGame& game, uint32_t n, const SBattleFieldData* defaultFields,
                                   const SMapPosition* positions = nullptr);

// Seeds the rules' generators for a new game and puts the neighbour and envoy route direction orders back
// to 0-5. The
// program seeds from the clock (SeedNewGameFromClock); tests give a seed.
void SeedNewGame(CRunningGame& game, uint32_t seed);
void SeedNewGameFromClock(CRunningGame& game);

// The i-th chosen influence (from 1) gets human flag i.
void ApplyChosenRulers(CRunningGame& game, const std::vector<uint8_t>& chosenInfluences);
// Marked computer rulers' countries get the start bonus; every computer ruler's country the unrest shield.
void StrengthenStrongComputerRulers(CRunningGame& game);
// Each country gets this month's merchant with 70 %; the console cursor goes home.
void SeedFirstMonth(CRunningGame& game);
// After the rulers are chosen: the option bits of a new game (no growth in the first month change), then
// ApplyChosenRulers, StrengthenStrongComputerRulers, BuildPendingGeneralList and SeedFirstMonth.
void ConfirmNewGame(CRunningGame& game, const std::vector<uint8_t>& chosenInfluences);
