#pragma once
#include "data/SScenarioListEntry.h"

#include <cstdint>
#include <vector>

class CFileJobManager;
class CSaveDataManager;
class IContentPresence;

// Fills the first count entries with the playable built-in scenarios, in order (entry i names scenario
// number n as its built-in index). False as soon as a scenario cannot be read (the entries before it stay
// filled) or when the list holds fewer than count entries.
bool BuildBuiltinScenarioList(std::vector<SScenarioListEntry>& entries, uint32_t count,
                              const IContentPresence* content = nullptr);

// The scenario list that the title and the editor show: the built-in scenarios, then every user scenario
// file of the scenario folder (listed by a file job, which this waits for). False when the listing job could
// not run or a built-in scenario could not be read.
bool LoadScenarioList(CFileJobManager& jobs, CSaveDataManager& manager, std::vector<SScenarioListEntry>& list,
                      const IContentPresence* content = nullptr);
