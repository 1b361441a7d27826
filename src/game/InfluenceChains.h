#pragma once
#include "data/GameTables.h"

#include <vector>

// The game's linked chains as lists, each walk bounded by the table it runs through, so that a damaged
// chain (a loop) ends instead of hanging.

// An influence's countries from its first one (empty for none).
std::vector<SCountryData*> CountriesOf(const SInfluenceData* influence);
// The generals serving in a country, its governor first (empty for none).
std::vector<SGeneralData*> ServingOf(const SCountryData* country);
