#pragma once
#include "data/SBattleFieldData.h"
#include "game/SBattleSetup.h"

#include <cstdint>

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

// A battle still undecided after its days, kept at the battle country until a later end of turn.
struct SCarriedBattleData {
    SBattleSide sides[4];
    SBattleSupplies supplies;
    uint8_t occupancy[BATTLE_MAP_CELLS];
};
