#pragma once
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"

#include <cstdint>

class CRandom15;

// The scenario editor's operations on its working copy, its scenario copy and the registered-general store.
// Generals, influences and countries are given by number unless a record is named; a number that names no
// record reaches the first record (see CEditWorkingData).

// Posts and influences (working copy).
void DetachWorkingGeneral(SWorkingGeneral& general);
SWorkingGeneral* DetachGeneralRecord(SGeneralData& record, uint16_t number, bool alsoWorking);
void DeleteInfluence(SWorkingInfluence& influence);
void MergeInfluence(SWorkingInfluence& target, SWorkingInfluence& source);
void RemoveCountryFromInfluence(uint8_t country, uint8_t target);  // target 255: chosen as the editor does
void AssignGovernor(uint16_t general, uint8_t country);
void SetInfluenceOfCountryGenerals(uint8_t country, uint8_t influence);
void ClearFamilyOfGenerals(uint16_t family);
void ResetInfluenceRecord(SInfluenceData& influence);  // a record of the scenario copy

// Counts and questions.
uint32_t CountScenarioGenerals();
uint32_t CountWorkingCountriesOfInfluence(uint8_t influence);
uint32_t CountGeneralsInFamily(uint16_t family);
uint32_t CountActiveInfluences();
bool AnyGeneralHasFamily();
bool IsGeneralServingInfluence(uint16_t general, uint8_t influence);
bool IsCountryFreeOrOwned(uint8_t country);
bool IsCountryUnownedOrGoverned(uint8_t country);
bool IsInfluenceRuler(const SGeneralData& general);  // a general of the scenario copy
bool HasGeneralName(const SGeneralData& general);
// The working generals serving the influence (not governors) born in the 98 years up to the start year;
// numbers holds 999 entries, the unused ones 0xFFFF. True when any.
bool ListInfluenceGenerals(uint8_t influence, uint32_t& count, uint16_t* numbers);

// Scenario copy.
bool GetScenarioGeneral(uint32_t number, SGeneralData& out);     // false above 998
bool SetScenarioGeneral(uint32_t number, const SGeneralData& record);
bool AddScenarioGeneral(const SGeneralData& record, uint16_t& number);  // the first general without name
void ClearGeneralRecord(SGeneralData& record);
// New generals; the country is a draw of the 15-bit generator modulo 41.
void InitScenarioGeneral(SGeneralData& record, CRandom15& random);
void InitRegisteredGeneral(SGeneralData& record, CRandom15& random);
bool CopyGeneralAttributes(SGeneralData* target, const SGeneralData* source);

// Registered generals.
bool GetRegisteredGeneral(uint32_t slot, SGeneralData& out);
bool SetRegisteredGeneral(uint32_t slot, const SGeneralData& record);
bool AddRegisteredGeneral(const SGeneralData& record);
// A new registered general with the scenario general's personal fields and his face; a custom face of the
// working copy is first written as a new user face file. False when no user face or general slot is free.
bool RegisterGeneralFromScenario(const SGeneralData& general, CRandom15& random);
void SetRegisteredGeneralUsed(uint32_t slot, bool used);
int32_t CountRegisteredGenerals(bool cached);
bool IsRegisteredGeneralStoreFull();
bool IsUserFaceCountFull();
bool HasUserFaceFile(uint32_t slot);

// Custom battlefields (the store's 100 slots).
uint32_t CountCustomBattleFields();
bool FindFreeCustomBattleField(uint32_t& slot);
bool HasCustomBattleFieldForCountry(uint8_t country);
bool AddCustomBattleField(const SBattleFieldData& field);          // false (nothing stored) when all are used
bool SetCustomBattleField(uint32_t slot, const SBattleFieldData& field);  // false from slot 100 on
const SBattleFieldData* GetCustomBattleField(uint32_t slot);       // null from slot 100 on
void ClearBattleFieldRecord(SBattleFieldData& field);
bool SetScenarioBattleField(uint32_t number, const SBattleFieldData& field);  // keeps the record's map number
