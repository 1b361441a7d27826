#pragma once
#include "data/GameTables.h"

#include <cstdint>

class CRunningGame;

// The month change (phase 0 of the turn): the unification test, the advance of month and year, the year
// change in January, the season every third month, the monthly country reset, the loyalty drift and the
// turn order.
void RunMonthChange(CRunningGame& game);
// Every country 0-40 has an owner, none is under attack, and all 41 have the same owner.
bool IsLandUnified(CRunningGame& game);

// Population growth, appearances of generals, ageing and deaths, and the year limit.
void RunYearChange(CRunningGame& game);
void RunGeneralAppearances(CRunningGame& game);
void RunAgeingAndDeaths(CRunningGame& game);
// Season 0 spring, 1 summer, 2 autumn, 3 winter.
void RunSeason(CRunningGame& game, int season);
void RunGoldIncome(CRunningGame& game);
void RunRiceHarvest(CRunningGame& game);
// Spreads the disaster list of the kind (0: list A, 1: list B) to neighbours and strikes the new list.
void RunDisasterList(CRunningGame& game, int kind);
// The seasonal event roll of spring and summer.
void RunSeasonEvent(CRunningGame& game, int season);
// Starts event 0-3 at once (what the roll chose).
void RunSeasonEventKind(CRunningGame& game, int event);
void ApplyDisasterEffect(CRunningGame& game, SCountryData* country, int kind);
void RunRiotCheck(CRunningGame& game);
void ApplyRiotEffect(CRunningGame& game, SCountryData* country);
void RunFreeGeneralMigration(CRunningGame& game);
// Every serving general loses loyalty and soldiers as troops desert for want of pay (d, capped at 30).
void ApplyDesertion(CRunningGame& game, SCountryData* country, uint32_t d);

// Turn flags, merchants, free generals' counters and the governors' rebellions of every country.
void ResetCountriesForMonth(CRunningGame& game);
// Influence flags, joint fronts, rice prices and the serving generals' counters, sleepers and loyalty; a
// disloyal officer leaves.
void UpdateLoyaltyForMonth(CRunningGame& game);
void DriftRicePrice(CRunningGame& game, SCountryData* country);
void LowerRicePrice(CRunningGame& game, SCountryData* country);
// Influences with a ruler and a country, weakest first; each one's countries ordered behind the capital.
void BuildTurnOrder(CRunningGame& game);
// The influence's strength: over its countries not under attack, 10 per serving general plus soldiers / 100,
// summed wide and saturated at 65,535.
uint16_t CalcInfluenceStrength(const SInfluenceData* influence);

// The income formulas.
uint16_t CalcGoldIncome(CRunningGame& game, const SCountryData* country);
int32_t CalcRiceHarvest(CRunningGame& game, const SCountryData* country);
// Whether the general's age (taken wide, so one born after the current year is young) reached his lifespan.
bool IsPastLifespan(CRunningGame& game, const SGeneralData* general);

// The date panel's season picture for a month 0-11: spring, summer, autumn, winter by threes.
uint16_t SeasonPicture(uint8_t month);
void ShowGameDate(CRunningGame& game);
// 1,000 ms in fast mode; else 2,000, 4,000 or 6,000 ms by the message-speed setting.
uint32_t MessageSpeedMilliseconds(CRunningGame& game);
void WaitByMessageSpeed(CRunningGame& game);
