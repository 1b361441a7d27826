#pragma once
#include "battle/CHexBattle.h"

#include <array>
#include <cstdint>
#include <vector>

// The duel offered before the first day of a new battle.

inline constexpr uint8_t DUEL_LEFT_FELL = 0;   // the defender's duellist
inline constexpr uint8_t DUEL_RIGHT_FELL = 1;  // the attacker's duellist
inline constexpr uint8_t DUEL_BOTH_FELL = 2;
inline constexpr uint8_t DUEL_NO_LOSER = 255;

// The hit ranges of the two duellists from their noted powers: each side's bar loses a random amount below
// its range each round.
void GetDuelHitRanges(uint8_t power0, uint8_t power1, bool fixed, uint8_t ranges[2]);
// A duel as fought, for the duel screen: the duellists (0 the defender's), their bars before the first
// round and after each round, and the result.
struct SDuelRecord {
    const SGeneralData* duellists[2] = {};
    uint8_t startBars[2] = {};
    std::vector<std::array<uint8_t, 2>> rounds;
    uint8_t result = 255;
};

// Up to 10 rounds on the bars (starting at the powers); returns a DUEL_ result. Each round's bars are
// added to the record when one is given.
uint8_t FightDuelRounds(CRunningGame& game, uint8_t bars[2], const uint8_t ranges[2], SDuelRecord* record = nullptr);
// The computer's duellist of a main side; null when no power exceeds the threshold.
SGeneralData* ChooseComputerDuellist(CHexBattle& battle, uint8_t side, bool answering, uint8_t challengerPower);
// Side 0 may challenge, else side 2; the other answers; the duel, or the refusal penalty.
void OfferPreBattleDuel(CHexBattle& battle);
