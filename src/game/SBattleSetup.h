#pragma once
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"

#include <cstdint>

// Side indices of a battle: the defender's coalition starts as sides 0 and 1, the attacker's as 2 and 3.
enum EBattleSide : uint8_t {
    BATTLE_SIDE_DEFENDER = 0,
    BATTLE_SIDE_DEFENDER_ALLY = 1,
    BATTLE_SIDE_ATTACKER = 2,
    BATTLE_SIDE_ATTACKER_ALLY = 3,
};

inline constexpr uint8_t BATTLE_UNDECIDED = 255;

// One side of a battle.
struct SBattleSide {
    SInfluenceData* influence;   // null when the side is absent
    SCountryData* country;
    SGeneralData* units;         // head of the unit list; side 0's and 2's head is the commander
    SGeneralData* prisoners;
    uint8_t computerControl;     // non-zero: the computer fights the side even for a human ruler
};

// The battle the campaign hands to the battle stage and reads the result of.
struct SBattleSetup {
    SCountryData* country = nullptr;             // the battle country (the war target)
    SBattleSide sides[4] = {};
    uint8_t outcome = BATTLE_UNDECIDED;          // EBattleOutcome, 255 undecided
    uint8_t winner = BATTLE_UNDECIDED;           // 0 defender's coalition, 1 attacker's
};
