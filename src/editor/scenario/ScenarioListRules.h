#pragma once
#include "data/SScenarioListEntry.h"

#include <cstdint>
#include <string>
#include <vector>

// Which scenarios the editor's lists show, and the name a scenario is saved under.
//
// A built-in scenario is told by its index, never by its setting byte: the list fills a built-in entry's
// setting from its image (1 or 2), so a rule on the setting alone would offer built-in scenarios for deletion
// with an empty file name.

enum EScenarioListFilter : int32_t {
    SCENARIO_FILTER_BUILT_IN = 0,   // the built-in scenarios
    SCENARIO_FILTER_USER = 1,       // every user scenario file
    SCENARIO_FILTER_EDITABLE = 2,   // user scenarios open to anyone, and the current user's own
};

bool IsBuiltInScenarioEntry(const SScenarioListEntry& entry);
bool IsUserScenarioEntry(const SScenarioListEntry& entry);
bool PassesScenarioFilter(const SScenarioListEntry& entry, int32_t filter, uint64_t currentUser);

// Whether the list holds a user scenario: with anyUser set any user scenario file (deleting), else one the
// current user may edit (open to anyone or his own).
bool HasListedScenario(const std::vector<SScenarioListEntry>& list, bool anyUser, uint64_t currentUser);

// The file name of a scenario started from a base: "ScnData_YYYYMMDD_hhmmss.dat" of the local time given.
std::string NewScenarioFileName(int year, int month, int day, int hour, int minute, int second);

// Removes the entry with that file name from the list; false when none has it.
bool RemoveScenarioEntry(std::vector<SScenarioListEntry>& list, const std::string& fileName);

// The sort of the scenario lists: a click on the column sorted last turns the order round, any other
// column sorts ascending. One direction serves all scenario lists; each list keeps its own last column.
class CScenarioSortState {
public:
    // The direction after a click on the column.
    bool Click(int32_t column, bool& sharedDescending) {
        sharedDescending = column == m_lastColumn ? !sharedDescending : false;
        m_lastColumn = column;
        return sharedDescending;
    }
    int32_t LastColumn() const { return m_lastColumn; }

private:
    int32_t m_lastColumn = -1;
};
