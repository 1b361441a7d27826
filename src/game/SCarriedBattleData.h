#pragma once
#include "data/SBattleFieldData.h"
#include "game/SBattleSetup.h"

#include <cstdint>

// A battle still undecided after its days, kept at the battle country until a later end of turn.
struct SCarriedBattleData {
    SBattleSide sides[4];
    SBattleSupplies supplies;
    uint8_t occupancy[BATTLE_MAP_CELLS];
};
