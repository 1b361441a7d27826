#pragma once
#include "data/SBattleFieldData.h"

// A set of 41 battlefields, the maps of countries 0..40: the default set read from the archive at start-up,
// the scenario copy's and the first 41 of the running game's.
struct SBattleFieldSet {
    SBattleFieldData fields[SCENARIO_BATTLE_FIELD_COUNT];
};

SBattleFieldSet& GetDefaultBattleFields();
SBattleFieldData* GetBattleFieldOfSet(SBattleFieldSet& set, uint32_t i);  // null above 40
void CopyBattleFieldSet(const SBattleFieldSet& from, SBattleFieldSet& to);
