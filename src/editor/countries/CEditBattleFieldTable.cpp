/*
 * Holds all battlefields the country editor can choose from in one array, divided into scenario,
 * default and custom ranges. Fill loads the three ranges and Store copies a record over an entry.
 * Only Commit writes to the scenario copy, so until then Reload can bring the scenario's entries
 * back.
 */
#include "editor/countries/CEditBattleFieldTable.h"

#include "data/BattleFieldSets.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"

#include <cstring>

void CEditBattleFieldTable::Fill() {
    const SBattleFieldData* scenario = GetScenarioBattleFields();
    for (int32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i) {
        (*m_entries)[static_cast<size_t>(kScenarioFirst + i)] = scenario[i];
        // A map missing from the default set leaves its entry as it was.
        if (const SBattleFieldData* field = GetBattleFieldOfSet(GetDefaultBattleFields(), static_cast<uint32_t>(i)))
            (*m_entries)[static_cast<size_t>(kDefaultFirst + i)] = *field;
    }
    FillCustom();
}

void CEditBattleFieldTable::FillCustom() {
    // Covers the 182 - 82 = 100 custom slots. An unused slot is cleared, so an entry never keeps a
    // map its slot no longer holds.
    for (int32_t k = 0; k < kEntries - kCustomFirst; ++k) {
        SBattleFieldData& entry = (*m_entries)[static_cast<size_t>(kCustomFirst + k)];
        if (const SBattleFieldData* field = GetCustomBattleField(static_cast<uint32_t>(k)))
            entry = *field;
        else
            ClearBattleFieldRecord(entry);
    }
}

bool CEditBattleFieldTable::Store(int32_t entry, const SBattleFieldData& record) {
    if (entry < 0 || entry >= kEntries)
        return false;
    (*m_entries)[static_cast<size_t>(entry)] = record;
    return true;
}

const SBattleFieldData* CEditBattleFieldTable::Get(int32_t entry) const {
    if (entry < 0 || entry >= kEntries)
        return nullptr;
    return &(*m_entries)[static_cast<size_t>(entry)];
}

void CEditBattleFieldTable::Commit() const {
    for (uint32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i) {
        // The new number is set on a copy, which leaves the table's own entry unchanged.
        SBattleFieldData record = (*m_entries)[kScenarioFirst + i];
        // A map chosen from another country's, a default or a custom map carries that map's number; the
        // scenario's map i must stay map i (the game reads a number of 100 and up as a custom map).
        record.mapNumber = static_cast<uint8_t>(i);
        GetScenarioBattleFields()[i] = record;
    }
}

void CEditBattleFieldTable::Reload() {
    const SBattleFieldData* scenario = GetScenarioBattleFields();
    for (int32_t i = 0; i < SCENARIO_BATTLE_FIELD_COUNT; ++i)
        (*m_entries)[static_cast<size_t>(kScenarioFirst + i)] = scenario[i];
}

bool CEditBattleFieldTable::NameOf(uint32_t number, std::string& name) const {
    if (number >= static_cast<uint32_t>(kEntries))
        return false;
    const char* text = (*m_entries)[number].name;
    // Reads at most one byte less than the field, so a name without a terminator cannot run on
    // into the next member.
    name.assign(text, strnlen(text, sizeof(SBattleFieldData::name) - 1));
    return true;
}
