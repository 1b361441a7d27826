#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

enum ECollectGeneralsFlag : uint32_t {
    COLLECT_SERVING = 0x01,
    COLLECT_FREE = 0x02,
    COLLECT_NO_RULER = 0x04,       // without the governor when he is the ruler (kind 0), without rulers (1, 2)
    COLLECT_NO_GOVERNOR = 0x08,
};

// Fills the candidate list (null-terminated) and returns the count. Kind 0: the country's serving and/or
// free generals by the flags; kinds 1 and 2: the units of the battle side; other kinds: nothing.
int CollectGenerals(CRunningGame& game, const SCountryData* country, uint32_t flags, int kind, int side);
// Influences that have a ruler, in number order, into the influence list; returns the count.
int CollectInfluences(CRunningGame& game, bool includeCurrent, bool includeWandering);
// Shuffles the direction order (three swaps of two random places), then collects the country's neighbours
// in that order into the neighbour list; returns the count.
int CollectNeighbourCountries(CRunningGame& game, const SCountryData* country);
void ClearCandidateMarks(CRunningGame& game);
