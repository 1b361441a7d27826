#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// Attacks between neighbouring hexes, ambushes from forests, and fire.

enum EAttackKind : uint8_t {
    ATTACK_NONE = 0,
    ATTACK_NORMAL = 1,
    ATTACK_VOLLEY = 2,
    ATTACK_FIRE = 3,
    ATTACK_CHARGE = 4,
};

// Results of an exchange of losses.
inline constexpr uint8_t EXCHANGE_BOTH_SURVIVE = 255;
inline constexpr uint8_t EXCHANGE_DEFENDER_FELL = 0;
inline constexpr uint8_t EXCHANGE_ATTACKER_FELL = 1;
inline constexpr uint8_t EXCHANGE_BOTH_FELL = 2;

// Fire damage rates in percent: the fire attack, and a unit that ends its action on a burning hex.
inline constexpr int FIRE_RATE_SMALL = 5;
inline constexpr int FIRE_RATE_LARGE = 30;

// Training + armed percentage + 60 with extra flag 3 + 3 x power; 0 for null.
int GetAttackValue(const SGeneralData* unit);
// Armed soldiers x 100 / soldiers, at most 100; 100 without soldiers.
int GetArmedPercent(const SGeneralData* unit);
// The damage of one side of an exchange: negative, its negation is the loss (at least 1).
int ComputeDamage(CHexBattle& battle, int valueA, int valueB, uint8_t terrainIndex, int divisor, const SGeneralData* other);
// The exchange between attacker and defender with the attack's divisor; returns an EXCHANGE_ result.
uint8_t ExchangeLosses(CHexBattle& battle, SGeneralData* attacker, SGeneralData* defender, int divisor);

void NormalAttack(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target);
// computerVolley: the restriction of the computer's volley next to a weak commander applies.
void Volley(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target, bool computerVolley);
void Charge(CHexBattle& battle, SGeneralData* attacker, SGeneralData* target, uint8_t direction);
// Sets the hex on fire with the ignition roll; computerReport picks the computer's report positions. True
// when the hex caught fire.
bool FireAttack(CHexBattle& battle, SGeneralData* attacker, uint8_t column, uint8_t row, bool computerReport);
void AttackEmptyHex(CHexBattle& battle, uint8_t kind, uint8_t column, uint8_t row);

// The ignition chance of a hex's terrain (river 0, else the table value + rand(10)).
int GetIgnitionChance(CHexBattle& battle, uint8_t column, uint8_t row);
// The chance adjusted for the unit on the hex against the current unit's intellect.
int AdjustIgnitionForUnit(CHexBattle& battle, int chance, uint8_t column, uint8_t row);
// Fire damage at the rate; true when the unit burnt out (taken off, killed).
bool SufferFireDamage(CHexBattle& battle, SGeneralData* unit, int rate);
// The coalition's stocks burn: 70 % of gold and rice stay; out of rice decides the battle.
void BurnStocks(CHexBattle& battle, uint8_t coalition);

// The hidden unit ambushes the victim next to it; true when the victim fell.
bool Ambush(CHexBattle& battle, SGeneralData* hidden, SGeneralData* victim);
// Hidden enemies in the 3 directions ahead of d (all: the 5 directions but the one behind) ambush the unit
// on the hex, the excluded unit never; stops at the first that makes it fall. True when it fell.
bool CheckAmbushAhead(CHexBattle& battle, uint8_t direction, uint8_t column, uint8_t row, const SGeneralData* excluded,
                      bool allDirections = false);

// The coalition a unit on the map fights for (by its marker, else its side): 0 defender's, 1 attacker's.
uint8_t GetUnitCoalition(CHexBattle& battle, const SGeneralData* unit);
// Side 0 or 2: the main side of the coalition.
inline uint8_t MainSideOf(uint8_t coalition) { return coalition == 0 ? BATTLE_SIDE_DEFENDER : BATTLE_SIDE_ATTACKER; }
// The unit's side is played by a human (not the computer).
bool IsUnitHumanPlayed(CHexBattle& battle, const SGeneralData* unit);
// The unit's hex loses its concealment mark.
void ClearConcealment(CHexBattle& battle, uint8_t column, uint8_t row);
// Moves a unit on the map to a hex (marker and position).
void MoveUnitTo(CHexBattle& battle, SGeneralData* unit, uint8_t column, uint8_t row);
