/*
 * Looks up a scene's music number in the scenario header, with -1 outside the table.
 */
#include "game/SceneBgm.h"

#include "data/SScenarioHeader.h"

static_assert(sizeof(SScenarioHeader::sceneMusic) == SCENE_BGM_COUNT);

int32_t SceneBgmNumber(const SScenarioHeader& header, int32_t entry) {
    if (entry < 0 || entry >= SCENE_BGM_COUNT)
        return -1;
    return header.sceneMusic[entry];
}
