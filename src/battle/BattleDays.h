#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The clocks of a battle day: wind, weather, fire, rice and defections.

inline constexpr uint8_t WEATHER_RAIN = 3;

// Day start: the wind turns on days 1, 4, 7, ...; reinforcements arrive.
void StartBattleDay(CHexBattle& battle);
// Day end: defections and turncoat intents, rice, weather, the fire step and the castle's stocks.
void EndBattleDay(CHexBattle& battle);

// Units of side 0 or 2 (not the commander) with low loyalty may go over to the other main side.
void RunDefectionCheck(CHexBattle& battle, uint8_t side);
// The unit leaves his side for the other main side (strategist post, list, influence, marker).
void DefectUnit(CHexBattle& battle, SGeneralData* unit);
// Whether an ally side (1 or 3) decides to turn on its partner.
bool PassesTurncoatIntentTest(CHexBattle& battle, uint8_t allySide);
// Both coalitions eat a day's rice, the attacker's first; running out decides the battle.
void EatRice(CHexBattle& battle);
// With a 40 % roll the weather may change by the threshold table.
void ChangeWeather(CHexBattle& battle);
// The weather after a change roll b (0-9): the first other weather whose threshold b is below.
uint8_t GetNextWeather(uint8_t current, uint32_t b);
// Fires spread with the wind, start, and go out; rain puts them all out.
void RunFireStep(CHexBattle& battle);
