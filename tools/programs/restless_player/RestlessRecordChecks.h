#pragma once
#include "data/GameTables.h"

#include <string>

// What the editor's general and scenario checks refuse in a game in play, said in one line; empty when the
// records pass. Rules that hold for a scenario at its start but that play breaks on its own are left out: a
// ruler who lost his last country wanders with his people through other rulers' countries, and a general's
// age and birth are measured against the scenario's start year; a doomed general serves on marked dead until
// the year change, and a buried one keeps his last soldier count.
std::string CheckRunningRecords(const SGameRecordTables& tables);
