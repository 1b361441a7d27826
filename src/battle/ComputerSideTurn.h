#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The computer's turn of a battle side: stances, then each unit's destination, walk and action.

enum EStance : uint8_t {
    STANCE_NONE = 0,
    STANCE_ATTACK = 1,       // the attacker protects its commander; the defender heads for him
    STANCE_NO_ESCAPE = 2,    // no escape country: charge regardless of size
    STANCE_RETREAT = 3,
    STANCE_RICE_SHORT = 4,   // rice short but stronger: outnumbered units retreat
    STANCE_HOLD = 5,
};

// The side's turn; true when the battle is decided.
bool RunComputerSideTurn(CHexBattle& battle, uint8_t side);
// Recomputes both coalitions' stances.
void ComputeStances(CHexBattle& battle);
// 0-5 from intellect and power.
uint8_t GetPersonalityType(const SGeneralData* general);
// n x (soldiers / n / 50 + power sum / n + intellect sum / n) over the coalition's units.
uint32_t GetCoalitionScore(CHexBattle& battle, uint8_t coalition);
// Sets battle.destination (and maybe battle.targetUnit) for the unit.
void ChooseDestination(CHexBattle& battle, SGeneralData* unit, uint8_t side);
// True when the unit retreated or charged out of fire.
bool RetreatOrEscape(CHexBattle& battle, SGeneralData* unit, uint8_t side);
// True when the unit attacked.
bool DecideAttack(CHexBattle& battle, SGeneralData* unit);
// The neighbour the unit attacks (battle.targetUnit), null when none.
SGeneralData* ChooseTarget(CHexBattle& battle, SGeneralData* unit);
bool PassesFireTest(CHexBattle& battle, SGeneralData* unit, SGeneralData* target);
bool IsInWithdrawDanger(CHexBattle& battle, SGeneralData* unit);
bool PassesPullBackTest(CHexBattle& battle, SGeneralData* unit);
// A side commander's bribe of an enemy general; true when he made one.
bool TryBribe(CHexBattle& battle, SGeneralData* commander);
