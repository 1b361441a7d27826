#pragma once
#include <cstdint>

class CRunningGame;

// The ruler-colour palette index of an influence in the running game (what its lists colour it with):
// -1 for a number outside 0-40 and for an influence that has no colour (255).
int32_t InfluencePaletteIndex(const CRunningGame& game, int32_t influence);
