#pragma once
#include <cstdint>

struct SScenarioHeader;

// The scenario's scene-BGM table: the music number each of seven scenes plays (the editor's music view
// sets them). Entries the screens name:
enum ESceneBgm : int32_t {
    SCENE_BGM_ENDING_LOST = 1,  // a destroyed side or the year limit
    SCENE_BGM_RULER_DIED = 2,   // over the picture of a ruler's death
    SCENE_BGM_WAR_WON = 3,
    SCENE_BGM_WAR_LOST = 4,
    SCENE_BGM_SECRET_LETTER = 5,
    SCENE_BGM_ENDING_WON = 6,   // the land unified
    SCENE_BGM_COUNT = 7,
};

// The music number of a scene entry; -1 for an entry outside the table.
int32_t SceneBgmNumber(const SScenarioHeader& header, int32_t entry);
