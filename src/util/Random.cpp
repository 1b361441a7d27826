/*
 * Holds two separate process-wide generators behind functions, so drawing from one leaves the
 * other's sequence unchanged.
 */
#include "util/Random.h"

namespace {

CAppRandom g_gameRandom;
CRandom15 g_mainRandom15;

}  // namespace

uint32_t NextRandom() { return g_gameRandom.Next(); }
uint32_t RandomBelow(uint32_t n) { return g_gameRandom.Below(n); }
uint32_t GetRandomSeed() { return g_gameRandom.GetSeed(); }
void SetRandomSeed(uint32_t seed) { g_gameRandom.SetSeed(seed); }

CRandom15& GetMainRandom15() { return g_mainRandom15; }
