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

// The coalitions' stocks and pending reinforcements of a battle (coalition 0 the defender's, 1 the
// attacker's; support slots by the battle country's neighbour slot).
struct SBattleSupplies {
    uint16_t gold[2];
    int32_t rice[2];
    uint8_t weather;                          // 0-3, 3 rain
    uint8_t wind;                             // 0-5 direction, 6 calm
    SGeneralData* allyUnits[2];               // side 1's, then side 3's units not yet on the map
    uint8_t allyArrivalDay[2];
    SCountryData* supportCountries[2][6];
    SGeneralData* supportUnits[2][6];
    SGeneralData* waitingGeneral;
    uint8_t allianceFlags;
};

// The battle the campaign hands to the battle stage and reads the result of.
struct SBattleSetup {
    SCountryData* country = nullptr;             // the battle country (the war target)
    SBattleSide sides[4] = {};
    SBattleSupplies supplies = {};
    uint8_t outcome = BATTLE_UNDECIDED;          // EBattleOutcome, 255 undecided
    uint8_t winner = BATTLE_UNDECIDED;           // 0 defender's coalition, 1 attacker's
    // An army sent to the war target joins its battle under way (loaded from the target's carried-over
    // record) through a reinforcement slot of joinSide (defender or attacker) instead of starting a war.
    bool joining = false;
    uint8_t joinSide = BATTLE_SIDE_ATTACKER;
};
