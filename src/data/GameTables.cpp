/*
 * Holds the two static copies of the record tables and converts between numbers and records,
 * following the links from countries and generals to influences. Accessors built on
 * GetCurrentTables follow EditorModeFlag, so the same number can lead to another record once the
 * flag changes; the others are tied to one copy or to a table the caller names. GetGeneralStatus
 * first finds the general's influence and then compares record addresses, so the general must come
 * from the current copy.
 */
#include "data/GameTables.h"
#include "data/RecordIndex.h"

#include "data/EditorModeFlag.h"

#include <cstring>

namespace {

// Plain zero-filled storage from program start, as the rules expect.
SGameRecordTables g_runningGame;
SGameRecordTables g_scenario;
SBattleFieldData g_scenarioBattleFields[SCENARIO_BATTLE_FIELD_COUNT];

}  // namespace

SGameRecordTables& GetRunningGameTables() { return g_runningGame; }
SGameRecordTables& GetScenarioTables() { return g_scenario; }
SBattleFieldData* GetScenarioBattleFields() { return g_scenarioBattleFields; }

SGameRecordTables& GetCurrentTables() { return EditorModeFlag != 0 ? g_scenario : g_runningGame; }

SCountryData* GetCountryData(uint32_t country) {
    // The number is unsigned, so a negative argument arrives as a huge value and fails this test
    // too.
    if (country >= COUNTRY_COUNT)
        return nullptr;
    return &GetCurrentTables().countries[country];
}

// The owner number is looked up in the current copy, whichever copy the country record itself
// belongs to.
SInfluenceData* GetCountryOwner(const SCountryData* country) {
    if (country == nullptr || country->owner >= INFLUENCE_COUNT)
        return nullptr;
    return &GetCurrentTables().influences[country->owner];
}

SInfluenceData* GetInfluenceOfGeneral(const SGeneralData* general) {
    if (general == nullptr || general->influence >= INFLUENCE_COUNT)
        return nullptr;
    return &GetCurrentTables().influences[general->influence];
}

EGeneralPost GetGeneralStatus(const SGeneralData* general) {
    return GeneralPostIn(GetInfluenceOfGeneral(general), general);
}

// Posts are tested in order and the first match wins: a ruler who also governs a country is
// reported as ruler, and a governor who is also strategist as governor. Matching is by address, so
// a duplicate of the general's record does not match.
EGeneralPost GeneralPostIn(const SInfluenceData* influence, const SGeneralData* general) {
    if (influence == nullptr)
        return GENERAL_POST_FREE;
    if (influence->ruler == general)
        return GENERAL_POST_RULER;
    // The chain is walked at most once per country, so a damaged chain cannot loop.
    int steps = 0;
    for (const SCountryData* country = influence->firstCountry; country != nullptr && steps < COUNTRY_COUNT;
         country = country->nextCountry, ++steps) {
        if (country->governor == general)
            return GENERAL_POST_GOVERNOR;
    }
    if (influence->strategist == general)
        return GENERAL_POST_STRATEGIST;
    // Tested after the strategist, so the strategist of an influence without countries is still
    // reported as strategist.
    if (influence->firstCountry == nullptr)
        return GENERAL_POST_WANDERING_MEMBER;
    return GENERAL_POST_OFFICER;
}

// Searches the running game's table even while the editor flag is set. For a scenario record, use
// GetGeneralIndexInTable with the scenario table's start.
uint16_t GetGeneralIndex(const SGeneralData* general) {
    size_t index = 0;
    return IndexInTable(general, g_runningGame.generals, index) ? static_cast<uint16_t>(index) : NO_GENERAL;
}

uint8_t GetCountryIndex(const SCountryData* country) {
    size_t index = 0;
    return IndexInTable(country, g_runningGame.countries, index) ? static_cast<uint8_t>(index) : NO_COUNTRY;
}

uint8_t GetInfluenceIndex(const SInfluenceData* influence) {
    size_t index = 0;
    return IndexInTable(influence, g_runningGame.influences, index) ? static_cast<uint8_t>(index) : NO_INFLUENCE;
}

SGeneralData* GetScenarioGeneralPtr(uint32_t general) {
    return general < GENERAL_COUNT ? &g_scenario.generals[general] : nullptr;
}

SCountryData* GetScenarioCountry(uint32_t country) {
    return country < COUNTRY_COUNT ? &g_scenario.countries[country] : nullptr;
}

SCountryData* GetScenarioCountryData(uint32_t country) {
    return country == NO_COUNTRY ? nullptr : GetScenarioCountry(country);
}

uint8_t GetScenarioCountryIndex(const SCountryData* country) {
    size_t index = 0;
    return IndexInTable(country, g_scenario.countries, index) ? static_cast<uint8_t>(index) : NO_COUNTRY;
}

SInfluenceData* GetScenarioInfluence(uint32_t influence) {
    return influence < INFLUENCE_COUNT ? &g_scenario.influences[influence] : nullptr;
}

// Unlike GetCountryOwner, this reads the scenario copy whatever the editor flag says.
SInfluenceData* GetCountryInfluence(const SCountryData* scenarioCountry) {
    if (scenarioCountry == nullptr || scenarioCountry->owner >= INFLUENCE_COUNT)
        return nullptr;
    return &g_scenario.influences[scenarioCountry->owner];
}

uint16_t GetGeneralIndexInTable(const SGeneralData* general, const SGeneralData* tableStart) {
    if (general == nullptr || tableStart == nullptr)
        return NO_GENERAL;
    // Addresses are compared as integers because the language gives no dependable result for
    // ordering or subtracting pointers into different arrays.
    const auto address = reinterpret_cast<uintptr_t>(general);
    const auto start = reinterpret_cast<uintptr_t>(tableStart);
    // The order test comes first so that the subtraction cannot wrap; the remainder test rejects a
    // pointer into the middle of a record.
    if (address < start || (address - start) % sizeof(SGeneralData) != 0)
        return NO_GENERAL;
    const uintptr_t index = (address - start) / sizeof(SGeneralData);
    // The bound is tested before narrowing to 16 bits, so a far larger index cannot wrap into
    // range. One record past the end gives 999 and therefore NO_GENERAL.
    return index < GENERAL_COUNT ? static_cast<uint16_t>(index) : NO_GENERAL;
}

// Zero does not mean "none" in the number fields: a cleared country has owner 0, so
// GetCountryOwner returns influence 0 for it, not null. The storage stays in place, so record
// pointers held elsewhere remain valid but see zeroed data.
void ClearGameTables() {
    std::memset(static_cast<void*>(&g_runningGame), 0, sizeof(g_runningGame));
    std::memset(static_cast<void*>(&g_scenario), 0, sizeof(g_scenario));
    std::memset(g_scenarioBattleFields, 0, sizeof(g_scenarioBattleFields));
}
