/*
 * Keeps one default battlefield set, created on first use, and offers bounds-checked access and
 * whole-set copies.
 */
#include "data/BattleFieldSets.h"

SBattleFieldSet& GetDefaultBattleFields() {
    static SBattleFieldSet defaults{};
    return defaults;
}

SBattleFieldData* GetBattleFieldOfSet(SBattleFieldSet& set, uint32_t i) {
    return i < SCENARIO_BATTLE_FIELD_COUNT ? &set.fields[i] : nullptr;
}

void CopyBattleFieldSet(const SBattleFieldSet& from, SBattleFieldSet& to) { to = from; }
