/*
 * Draws the rules' random numbers from the two generators held in the game, so a draw made or
 * skipped shifts the later results.
 */
#include "game/RulesRandom.h"

#include "game/CRunningGame.h"

uint32_t RulesRand(CRunningGame& game) { return game.rulesRandom.Next(); }

uint32_t RandMod(CRunningGame& game, uint32_t n) { return n == 0 ? 0 : RulesRand(game) % n; }

uint32_t RandBelow(CRunningGame& game, uint32_t n) { return n < 2 ? 0 : RulesRand(game) % n; }

// The cast comes first: 256 becomes 0 and gives 0 without a draw.
uint32_t RandBelowByte(CRunningGame& game, uint32_t n) { return RandBelow(game, static_cast<uint8_t>(n)); }

uint32_t RandBelowWord(CRunningGame& game, uint32_t n) { return RandBelow(game, static_cast<uint16_t>(n)); }

bool RollPercent(CRunningGame& game, int32_t p) {
    const int32_t chance = p < 0 ? 0 : (p > 255 ? 255 : p);
    return static_cast<int32_t>(RulesRand(game) % 100) < chance;
}

uint32_t LcgBelow(CRunningGame& game, uint32_t n) { return game.lcg.Below(n); }
