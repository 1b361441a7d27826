#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// Units enter the map on entry hexes: both sides at the start, allies and support troops on their day,
// defenders called from the battle country during the battle.

// The start of a battle: a carried-over battle keeps its units; otherwise side 0 and then side 2 are
// placed, by the player for his own side, else by the computer.
void DeploySides(CHexBattle& battle);
// The computer places the side's units at the start of a battle.
void PlaceSideByComputer(CHexBattle& battle, uint8_t side, SGeneralData* units, const SCountryData* country);
// Allies, the waiting general and support troops whose day has come enter the map.
void BringInArrivals(CHexBattle& battle);
// Whether the battle country still has an idle general who could be called to the front.
bool HasIdleDefender(CHexBattle& battle);
// The computer's call for one more defender of side 0 from the battle country; true when one came.
bool CallDefender(CHexBattle& battle);
// A resumed battle: allies whose alliance has ended stay away and their pending units return home.
void KeepEndedAlliesAway(CHexBattle& battle);
