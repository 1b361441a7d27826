#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// What happens to a general who leaves the field: escape to a country, capture, or death.

// Movement points at the start of the unit's turn: at least (training - 1) / 20 + 2, training 0 as 1.
void RefreshMovePoints(SGeneralData* unit);
// Whether the side is fought by the computer (a computer ruler, or a human's side under computer control).
bool IsSideComputerPlayed(CHexBattle& battle, uint8_t side);
// The battle country's neighbours in the shared shuffled order that are ownerless or governed by a general
// of the unit's influence; returns the count (out has room for 6).
int CollectEscapeCountries(CHexBattle& battle, const SGeneralData* unit, SCountryData* out[6]);
// A computer unit's choice: the first listed country that is its side's country or has a governor of its
// influence, else a random listed one; null for an empty list.
SCountryData* ChooseComputerEscapeCountry(CHexBattle& battle, const SGeneralData* unit, SCountryData* const list[6], int count);
// The escape roll of a general on the map (always passes with safe conduct).
bool PassesEscapeTest(CHexBattle& battle, SGeneralData* unit);
// The capture message: the coalition word, his name, the joining text and how he fell.
void ShowCaptureMessage(CHexBattle& battle, const SGeneralData* loser, bool captorComputer, bool killed);
// A unit falls: optionally zeroed, off its side's list (which may decide the battle), then dead (killed, not
// a ruler) or a prisoner of the captor side (a killed ruler's influence is marked as struck down).
void TakeUnitOff(CHexBattle& battle, SGeneralData* unit, uint8_t captorSide, bool zero, bool killed);
// Escape to the country (number + 1; 0 for none) when the roll passes: off the list and the map, into the
// country's serving generals; true. Otherwise captured; false. marker 255: a unit that is not on the map
// and in no side list.
bool WithdrawOrCaptureUnit(CHexBattle& battle, SGeneralData* unit, uint8_t countryCode, uint8_t marker);
// The retreat of a computer unit: a commander takes his whole side with him and his coalition loses
// (outcome 2 or 6); anyone else leaves alone.
void RetreatComputerUnit(CHexBattle& battle, SGeneralData* unit);
