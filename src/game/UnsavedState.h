#pragma once
#include "data/CGameStateImage.h"

#include <cstdint>

class CRunningGame;

// The save image carries neither the rules' generators, nor the direction orders, nor what the last battle
// and the last envoy left behind (which some rules still read), so a game that went on after a save and the
// same save loaded later would play differently. Both sides therefore put that state back the same way at
// the same point: right after the image is packed for a save and right after a loaded image is taken.

// FNV-1a (32 bits) over the game state a save carries, without its format word, slot header and reserved
// bytes: the slot header (comment, date) is filled in apart from the packing and must not change the seed.
uint32_t SavedStateDigest(const CGameStateImage& image);
// Seeds both rules' generators from the image's digest, puts the neighbour and envoy route direction orders
// back to 0-5 as a new game starts them, and clears the last battle's set-up and the last envoy mission.
// Only for a game between turns of its own (the command view, or between months headless): a battle or an
// envoy under way would lose its set-up.
void ResetUnsavedState(CRunningGame& game, const CGameStateImage& image);
