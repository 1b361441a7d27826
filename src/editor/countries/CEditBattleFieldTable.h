#pragma once
#include "data/SBattleFieldData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The battlefields the country editor chooses from: entries 0-40 the scenario's own maps (entry i is
// country i's), 41-81 the default maps, 82-181 the custom maps (custom slot k at 82 + k). The country
// editor stores a chosen map over a country's entry and commits entries 0-40 into the scenario.
class CEditBattleFieldTable {
public:
    static constexpr int32_t kScenarioFirst = 0;
    static constexpr int32_t kDefaultFirst = 41;
    static constexpr int32_t kCustomFirst = 82;
    static constexpr int32_t kEntries = 182;

    CEditBattleFieldTable() : m_entries(std::make_unique<std::array<SBattleFieldData, kEntries>>()) {}

    // From the editor's scenario copy, the default set and the custom store.
    void Fill();
    // Entries 82-181 again from the custom store; the scenario's entries keep what the visit chose.
    void FillCustom();
    // One record over an entry; false for an entry outside the table.
    bool Store(int32_t entry, const SBattleFieldData& record);
    // Null for -1 and outside the table.
    const SBattleFieldData* Get(int32_t entry) const;
    // Entries 0-40 into the scenario copy. Each record keeps its own map number (country i's map stays
    // map i), whichever map it was copied from.
    void Commit() const;
    // The scenario copy's maps back into entries 0-40.
    void Reload();
    // The entry's name (at most 12 bytes, however the record ends); false for a number outside the table
    // (a country's battlefield number comes from the scenario file).
    bool NameOf(uint32_t number, std::string& name) const;

private:
    std::unique_ptr<std::array<SBattleFieldData, kEntries>> m_entries;
};
