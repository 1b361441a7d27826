#pragma once
#include <cstdint>

class CRunningGame;

// The face id of general number `general` in the running game (the first field of his record): -1 for a
// number outside the general table.
int32_t GeneralFaceId(CRunningGame& game, int32_t general);
