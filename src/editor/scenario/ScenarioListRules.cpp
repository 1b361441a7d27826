/*
 * Sorts scenario entries into kinds, decides which a list may show, and handles the names of user
 * scenario files. A builtInIndex of 0 or more makes an entry built-in; below that, a file name
 * makes it a user scenario, and an entry with neither passes no filter. The functions work on
 * their arguments alone.
 */
#include "editor/scenario/ScenarioListRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

bool IsBuiltInScenarioEntry(const SScenarioListEntry& entry) { return entry.builtInIndex >= 0; }

bool IsUserScenarioEntry(const SScenarioListEntry& entry) {
    return entry.builtInIndex < 0 && entry.fileName[0] != '\0';
}

bool PassesScenarioFilter(const SScenarioListEntry& entry, int32_t filter, uint64_t currentUser) {
    switch (filter) {
    case SCENARIO_FILTER_BUILT_IN: return IsBuiltInScenarioEntry(entry);
    case SCENARIO_FILTER_USER: return IsUserScenarioEntry(entry);
    case SCENARIO_FILTER_EDITABLE:
        // A setting of 1 opens the scenario to everyone; with another value only the user whose id
        // it carries passes.
        return IsUserScenarioEntry(entry) && (entry.setting == 1 || entry.userId == currentUser);
    default: return false;
    }
}

bool HasListedScenario(const std::vector<SScenarioListEntry>& list, bool anyUser, uint64_t currentUser) {
    const int32_t filter = anyUser ? SCENARIO_FILTER_USER : SCENARIO_FILTER_EDITABLE;
    return std::any_of(list.begin(), list.end(),
                       [&](const SScenarioListEntry& e) { return PassesScenarioFilter(e, filter, currentUser); });
}

std::string NewScenarioFileName(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    // Zero padding keeps the fields at a fixed width, so month 3 is written 03. Two calls within
    // the same second give the same name.
    std::snprintf(name, sizeof(name), "ScnData_%04d%02d%02d_%02d%02d%02d.dat", year, month, day, hour, minute, second);
    return name;
}

bool RemoveScenarioEntry(std::vector<SScenarioListEntry>& list, const std::string& fileName) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const SScenarioListEntry& e) {
        return IsUserScenarioEntry(e) && fileName == e.fileName;
    });
    if (found == list.end())
        return false;
    // Only the first match goes, and the file is not touched. Later entries move down one place,
    // so pointers and indices to them no longer fit.
    list.erase(found);
    return true;
}
