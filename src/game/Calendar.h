#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The month change (phase 0 of the turn). What is built so far: the skip after a load, the unification
// test, the advance of month and year, the date, the monthly clearing of the countries' turn flags, the
// turn order and the end of the growth pause. The yearly and seasonal events join here.
void RunMonthChange(CRunningGame& game);
// Every country 0-40 has an owner, none is under attack, and all 41 have the same owner.
bool IsLandUnified(CRunningGame& game);
// PARTIAL: only the first step of the monthly country reset, the clearing of each country's turn flags.
// The merchant roll, the free generals' acted bits and counters and the rebellions are not done yet, and
// the monthly loyalty drift that clears the serving generals' acted bits and counters does not run at a
// month change yet; nothing may rely on this as the whole reset until the calendar work completes it.
void ResetCountriesForMonth(CRunningGame& game);
// Influences with a ruler and a country, weakest first; each one's countries ordered behind the capital.
void BuildTurnOrder(CRunningGame& game);
// The influence's strength: over its countries not under attack, 10 per serving general plus soldiers / 100.
uint16_t CalcInfluenceStrength(const SInfluenceData* influence);
void ShowGameDate(CRunningGame& game);
