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
// The monthly clearing of each country's turn flags.
void ResetCountriesForMonth(CRunningGame& game);
// Influences with a ruler and a country, weakest first; each one's countries ordered behind the capital.
void BuildTurnOrder(CRunningGame& game);
// The influence's strength: over its countries not under attack, 10 per serving general plus soldiers / 100.
uint16_t CalcInfluenceStrength(const SInfluenceData* influence);
void ShowGameDate(CRunningGame& game);
