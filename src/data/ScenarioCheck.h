#pragma once
#include "data/GameTables.h"

// The rules a scenario must keep before the editor stores it, checked on the scenario copy.
bool HasAnyRuler();
bool EveryRulingInfluenceHasCountry();
bool EveryOwnedCountryHasGenerals();               // every country is unowned or has a governor
const SGeneralData* FindGeneralWithoutCountry();   // a named serving general without a country, or null
const SGeneralData* FindMisplacedGeneral();        // a named serving general in another influence's country
bool AreCountryGeneralListsConsistent();           // every governor's country is the one he governs

// 0 when every rule holds, else the code of the first that fails: 1 no ruler, 2 a ruling influence without
// country, 3 an owned country without governor, 4 a serving general without country, 5 a serving general in
// another influence's country, 6 a governor placed elsewhere. For 4 and 5 the general found is given back.
int CheckScenario(const SGeneralData** found = nullptr);

// The same rules on another copy of the records (the running game's).
bool HasAnyRuler(const SGameRecordTables& tables);
bool EveryRulingInfluenceHasCountry(const SGameRecordTables& tables);
bool EveryOwnedCountryHasGenerals(const SGameRecordTables& tables);
const SGeneralData* FindGeneralWithoutCountry(const SGameRecordTables& tables);
const SGeneralData* FindMisplacedGeneral(const SGameRecordTables& tables);
bool AreCountryGeneralListsConsistent(const SGameRecordTables& tables);
int CheckScenario(const SGameRecordTables& tables, const SGeneralData** found = nullptr);
