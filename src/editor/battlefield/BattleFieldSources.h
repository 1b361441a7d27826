#pragma once
#include "data/SBattleFieldData.h"
#include "editor/battlefield/CEditBattleFieldListCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the battlefield editor's maps come from: map ids 0-40 are the countries' maps of the editor's
// scenario copy, 100-199 the custom maps of the store.
inline constexpr int32_t kNewMapChoice = 200;

bool IsCustomMapId(int32_t mapId);
// The stored map; false for an id that names none (or an unused custom slot).
bool LoadBattleFieldMap(int32_t mapId, SBattleFieldData& record);
// The country a map belongs to: a custom map's country byte, else the id; -1 for none.
int32_t CountryOfMap(int32_t mapId);
// A country's name from the game's country table (at most 12 bytes).
std::string CountryName(int32_t country);
// A stored name, however the record ends.
std::string BattleFieldName(const SBattleFieldData& record);
// The rows of the 41 countries' maps and of the custom maps in use.
std::vector<CEditBattleFieldListCtrl::SRow> CountryMapRows();
std::vector<CEditBattleFieldListCtrl::SRow> CustomMapRows();
