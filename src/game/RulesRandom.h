#pragma once
#include <cstdint>

class CRunningGame;

// The rules' random operations over the game's 15-bit generator (values 0-32767).

// The next raw value 0-32767.
uint32_t RulesRand(CRunningGame& game);
// rand() mod n; 0 for n 0 without a draw (n 1 draws and gives 0).
uint32_t RandMod(CRunningGame& game, uint32_t n);
// rand() mod n for n above 1; else 0 without a draw. The Byte and Word forms take n as 8 or 16 bits.
uint32_t RandBelow(CRunningGame& game, uint32_t n);
uint32_t RandBelowByte(CRunningGame& game, uint32_t n);
uint32_t RandBelowWord(CRunningGame& game, uint32_t n);
// True when rand() mod 100 < p; always draws. The chance is a byte: a value outside 0-255 saturates
// instead of wrapping, so a chance computed above 255 stays certain and one below 0 stays impossible.
bool RollPercent(CRunningGame& game, int32_t p);
// The game's LCG draw: (next >> 16) mod n, 0 without advancing for n below 2.
uint32_t LcgBelow(CRunningGame& game, uint32_t n);
