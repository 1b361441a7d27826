#pragma once
#include "data/GameTables.h"

// Rebuilds the record lists of one copy of the tables from the records' own bytes, after an image was
// unpacked: the country chains of each ruler from the governors, and each country's serving, free and
// hidden lists from the generals' country and status bytes (record order). Governors and first countries
// stay as unpacked. The image must have passed CheckScenarioImage.
void RebuildRecordLists(SGameRecordTables& tables);
