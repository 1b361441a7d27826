#pragma once
#include "data/SBattleFieldData.h"
#include "data/SCountryData.h"
#include "data/SGeneralData.h"
#include "data/SInfluenceData.h"
#include "data/SItemData.h"

#include <cstdint>

inline constexpr uint16_t GENERAL_COUNT = 999;

// One complete copy of the record tables; a record's number is its position in its table. The battlefields
// are kept apart because the two copies hold different numbers of them.
struct SGameRecordTables {
    SGeneralData generals[GENERAL_COUNT];
    SInfluenceData influences[INFLUENCE_COUNT];
    SCountryData countries[COUNTRY_COUNT];
    SItemData items[ITEM_COUNT];
};

// The running game's copy and the editor's scenario copy (with its 41 battlefields). Both are zero-filled
// from program start and never freed. The running game's battlefields and carried-over battles belong to
// the running game itself (CRunningGame), which the program builds over the running game's copy.
SGameRecordTables& GetRunningGameTables();
SGameRecordTables& GetScenarioTables();
SBattleFieldData* GetScenarioBattleFields();      // 41 records: the scenario's maps of countries 0..40

// The copy the switching accessors use: the scenario copy while the editor flag is set.
SGameRecordTables& GetCurrentTables();

// A general's post, derived from the records (never stored).
enum EGeneralPost : uint8_t {
    GENERAL_POST_RULER = 0,
    GENERAL_POST_GOVERNOR = 1,
    GENERAL_POST_STRATEGIST = 2,
    GENERAL_POST_OFFICER = 3,
    GENERAL_POST_FREE = 4,
    GENERAL_POST_WANDERING_MEMBER = 5,  // member of an influence without countries
};

// Switching accessors.
SCountryData* GetCountryData(uint32_t country);                      // null above 40
SInfluenceData* GetCountryOwner(const SCountryData* country);         // null for null or owner 255
SInfluenceData* GetInfluenceOfGeneral(const SGeneralData* general);   // null for null or influence 255
EGeneralPost GetGeneralStatus(const SGeneralData* general);
// The post of a general who belongs to the given influence (free when the influence is null).
EGeneralPost GeneralPostIn(const SInfluenceData* influence, const SGeneralData* general);

// Running game only.
uint16_t GetGeneralIndex(const SGeneralData* general);      // 0xFFFF for null or a record of another table
uint8_t GetCountryIndex(const SCountryData* country);       // 255 for null or a record of another table
uint8_t GetInfluenceIndex(const SInfluenceData* influence); // 255 for null or a record of another table

// Scenario copy only.
SGeneralData* GetScenarioGeneralPtr(uint32_t general);        // null above 998
SCountryData* GetScenarioCountry(uint32_t country);           // null above 40
SCountryData* GetScenarioCountryData(uint32_t country);       // null for 255 (and above 40)
uint8_t GetScenarioCountryIndex(const SCountryData* country); // 255 for null
SInfluenceData* GetScenarioInfluence(uint32_t influence);     // null above 40
SInfluenceData* GetCountryInfluence(const SCountryData* scenarioCountry); // null for owner 255

// The record's number in the table that starts at tableStart; 0xFFFF when it lies outside that table.
uint16_t GetGeneralIndexInTable(const SGeneralData* general, const SGeneralData* tableStart);

// Zero-fills both copies (program start; tests).
void ClearGameTables();
