#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The betrayal stratagem: a general of the enemy main side is offered gold to come over.

// Results of the roll.
inline constexpr uint8_t BETRAYAL_SECRET_SUCCESS = 0;  // he secretly served, or bore a stratagem
inline constexpr uint8_t BETRAYAL_SUCCESS = 1;
inline constexpr uint8_t BETRAYAL_FAILURE = 2;

// (18 for a side commander, else 8) + 2 x loyalty / 3 + duty / 3, + 7 at loyalty 100.
int GetBetrayalResistance(CHexBattle& battle, const SGeneralData* general);
// Whether the general secretly serves the influence or bears a stratagem nibble.
bool IsSecretlyWon(const SGeneralData* general, uint8_t influence);
// The roll, the defection and its messages; the commander's coalition pays the offer (never below 0).
uint8_t RunBetrayal(CHexBattle& battle, SGeneralData* commander, SGeneralData* general, uint32_t offer);
