#pragma once
#include <cstdint>

class CScenarioImage;

// One row of the scenario list that the title and the editor show: a built-in scenario (index 0 and up,
// no file name) or a user scenario file (index -1).
struct SScenarioListEntry {
    uint16_t firstYear = 0;
    char name[33]{};
    uint8_t countries[41]{};   // the colour of each country's owner, 255 for none
    char fileName[256]{};      // empty for a built-in scenario
    int32_t setting = 0;       // the two-state setting byte
    int32_t builtInIndex = -1;
    uint64_t userId = 0;       // the saver's user id, 0 for a built-in scenario

    // Cleared for a user file: setting 2, index -1.
    void ResetForFile();
    // First year, name, country bytes and setting from an image.
    void SetFromImage(const CScenarioImage& image);
    // The same, as built-in scenario index: the file name emptied.
    void SetBuiltIn(const CScenarioImage& image, int32_t index);
};

// Copies one entry onto another; the name at most 32 characters and ended.
void CopyScenarioListEntry(SScenarioListEntry& to, const SScenarioListEntry& from);
