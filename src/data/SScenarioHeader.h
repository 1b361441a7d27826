#pragma once
#include "data/SCountryData.h"

#include <cstdint>

// The values beside a scenario's record tables: its date and year limit, goal and item settings, music,
// title-screen map colours, name and story. The editor's scenario copy and the running game each hold one;
// scenario images carry them (the reserved bytes unchanged).
struct SScenarioHeader {
    uint16_t reservedWord = 0;
    uint8_t reservedBytes[27] = {};        // holds a further word at its offset 24; carried unchanged
    uint8_t reservedBytes2[16] = {};
    uint16_t startYearBase = 0;            // the year shown is this + 1
    uint16_t endYear = 0;                  // 0 or 0xFFFF: no limit
    uint8_t monthIndex = 0;                // 0..11
    uint8_t rulerCount = 0;                // influences that have a ruler
    uint8_t importantCountry = NO_COUNTRY; // its conquest always yields an item, 255 none
    uint8_t itemRule = 0;                  // 0..5, see ItemRules.h
    uint8_t sceneMusic[7] = {};            // background music of seven scenes
    uint8_t reservedSetting = 0;
    uint8_t toggleSetting = 1;             // 1 or 2
    uint8_t mapColours[COUNTRY_COUNT] = {};// title-screen colour of each country, 255 white
    char name[33] = {};
    char story[1001] = {};
};

inline constexpr uint16_t NO_YEAR_LIMIT = 0xFFFF;

// The year a scenario list shows for a start year base and month index: one more in the last month.
inline uint16_t ShownStartYear(uint16_t startYearBase, uint8_t monthIndex) {
    return static_cast<uint16_t>(monthIndex == 11 ? startYearBase + 1 : startYearBase);
}
