#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// A battle resolved without the map: up to seven exchanges of losses between the two coalitions, then the
// losers escape or are captured. Leaves the outcome with 0x80 added.
void RunAutoBattle(CHexBattle& battle);

// Strength of a side's units.
uint32_t GetAutoBattleStrength(CHexBattle& battle, uint8_t side);
// x x 100 / (x + y), clamped to 1-99; 50 when both are 0.
uint32_t GetAutoBattleShare(uint32_t x, uint32_t y);
// Losses of one exchange: the defender's coalition fought with share a, the attacker's with share b.
void ApplyAutoBattleLosses(CHexBattle& battle, uint32_t a, uint32_t b);
// A neighbour of the battle country owned by the defender's influence, else an ownerless one; null when none.
SCountryData* FindDefenderRefuge(CHexBattle& battle);
// The governor and his generals take side 0, with their defections to the attacker; true when the governor
// defected and the battle ends there.
bool PrepareAutoBattleDefenders(CHexBattle& battle);
// Whether the general changes sides before the battle; a defector joins side 2.
bool DefectBeforeBattle(CHexBattle& battle, SGeneralData* general);
// The losers escape to their destinations or are captured; each losing list becomes empty.
void DistributeAutoBattleLosers(CHexBattle& battle);
bool RollAutoBattleEscape(CHexBattle& battle, const SGeneralData* general);

