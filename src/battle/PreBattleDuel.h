#pragma once
#include "battle/CHexBattle.h"

#include <cstdint>

// The duel offered before the first day of a new battle.

inline constexpr uint8_t DUEL_LEFT_FELL = 0;   // the defender's duellist
inline constexpr uint8_t DUEL_RIGHT_FELL = 1;  // the attacker's duellist
inline constexpr uint8_t DUEL_BOTH_FELL = 2;
inline constexpr uint8_t DUEL_NO_LOSER = 255;

// The hit ranges of the two duellists from their noted powers: each side's bar loses a random amount below
// its range each round.
void GetDuelHitRanges(uint8_t power0, uint8_t power1, bool fixed, uint8_t ranges[2]);
// Up to 10 rounds on the bars (starting at the powers); returns a DUEL_ result.
uint8_t FightDuelRounds(CRunningGame& game, uint8_t bars[2], const uint8_t ranges[2]);
// The computer's duellist of a main side; null when no power exceeds the threshold.
SGeneralData* ChooseComputerDuellist(CHexBattle& battle, uint8_t side, bool answering, uint8_t challengerPower);
// Side 0 may challenge, else side 2; the other answers; the duel, or the refusal penalty.
void OfferPreBattleDuel(CHexBattle& battle);
