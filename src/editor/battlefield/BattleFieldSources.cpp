/*
 * Serves the editor's country maps and custom maps through one id range and turns both into list
 * rows. LoadBattleFieldMap copies a map out by id, CountryOfMap builds on it for custom maps, and
 * the row builders put those same ids into their rows.
 */
#include "editor/battlefield/BattleFieldSources.h"

#include "data/GameTables.h"
#include "data/SCountryData.h"
#include "data/ScenarioEditing.h"

#include <cstring>

bool IsCustomMapId(int32_t mapId) { return mapId >= CUSTOM_MAP_FIRST && mapId <= CUSTOM_MAP_LAST; }

bool LoadBattleFieldMap(int32_t mapId, SBattleFieldData& record) {
    if (mapId >= 0 && mapId < SCENARIO_BATTLE_FIELD_COUNT) {
        record = GetScenarioBattleFields()[mapId];
        return true;
    }
    if (!IsCustomMapId(mapId))
        return false;
    // The store counts slots from 0: with custom ids starting at 100, map 105 is slot 5.
    const SBattleFieldData* custom = GetCustomBattleField(static_cast<uint32_t>(mapId - CUSTOM_MAP_FIRST));
    // A custom record whose country byte names no country counts as unused. CustomMapRows applies
    // the same test, so both agree on which slots hold a map.
    if (custom == nullptr || custom->country >= SCENARIO_BATTLE_FIELD_COUNT)
        return false;
    record = *custom;
    return true;
}

int32_t CountryOfMap(int32_t mapId) {
    if (mapId >= 0 && mapId < SCENARIO_BATTLE_FIELD_COUNT)
        return mapId;
    SBattleFieldData record;
    return LoadBattleFieldMap(mapId, record) ? record.country : -1;
}

std::string CountryName(int32_t country) {
    const SCountryData* data = country >= 0 ? GetCountryData(static_cast<uint32_t>(country)) : nullptr;
    if (data == nullptr)
        return {};
    // The length is bounded by the field because the name may fill it without a terminator.
    return std::string(data->name, strnlen(data->name, sizeof(data->name)));
}

std::string BattleFieldName(const SBattleFieldData& record) {
    return std::string(record.name, strnlen(record.name, sizeof(record.name) - 1));
}

std::vector<CEditBattleFieldListCtrl::SRow> CountryMapRows() {
    std::vector<CEditBattleFieldListCtrl::SRow> rows;
    for (int32_t n = 0; n < SCENARIO_BATTLE_FIELD_COUNT; ++n)
        rows.push_back({static_cast<uint8_t>(n), n + 1, CountryName(n)});
    return rows;
}

std::vector<CEditBattleFieldListCtrl::SRow> CustomMapRows() {
    std::vector<CEditBattleFieldListCtrl::SRow> rows;
    for (int32_t slot = 0; slot <= CUSTOM_MAP_LAST - CUSTOM_MAP_FIRST; ++slot) {
        const SBattleFieldData* record = GetCustomBattleField(static_cast<uint32_t>(slot));
        // The shown number is the slot plus one, so unused slots leave gaps in the numbering.
        if (record != nullptr && record->country < SCENARIO_BATTLE_FIELD_COUNT)
            rows.push_back({static_cast<uint8_t>(CUSTOM_MAP_FIRST + slot), slot + 1, BattleFieldName(*record)});
    }
    return rows;
}
