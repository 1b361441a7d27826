#pragma once
#include "game/SBattleSetup.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstdint>

class CRunningGame;

// What the war-end screen shows after a battle is settled; the presenter draws it.
struct SWarEndScreen {
    bool reportedSideWon = false;
    uint8_t picture = 11;     // 10 won, 11 lost
    uint8_t music = 0;        // the scenario's victory or defeat music
    bool fullScreen = true;   // false: the short screen (sides text only, the view is not switched back)
    // Room for the longest names and message pieces: a text cut short would end in the middle of a word.
    orvik_plume::CFixedSizeString<256> outcomeText;  // how the war ended; empty on the short screen
    orvik_plume::CFixedSizeString<256> sidesText;    // who fought on the reported side and whether it won
};

// The facts of a settled war the screen is built from.
struct SWarEndFacts {
    uint8_t outcome = 0;      // the outcome code without the short bit
    bool shortForm = false;
    uint8_t winnerSide = BATTLE_SIDE_DEFENDER;
    uint8_t loserSide = BATTLE_SIDE_ATTACKER;
    uint8_t turncoats = 0;    // bit 0 the winner's ally changed coalition, bit 1 the loser's ally
};

// The side the screen reports on: the attacker when a human plays it, else the defender when a human plays
// it, else the attacker.
uint8_t GetReportedBattleSide(CRunningGame& game);
// Builds the screen from the battle's sides and captives.
SWarEndScreen BuildWarEndScreen(CRunningGame& game, const SWarEndFacts& facts);
