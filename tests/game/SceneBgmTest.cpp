/*
 * Checks that SceneBgmNumber returns the scenario header's music byte for entries 0 to
 * SCENE_BGM_COUNT - 1 and -1 outside them, so a stored 255 must come back as 255 and not turn into
 * -1.
 */
#include "data/SScenarioHeader.h"
#include "game/SceneBgm.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneBgmTest, EntriesReadTheScenarioTableAndOutsideEntriesPlayNothing) {
    SScenarioHeader header;
    for (int i = 0; i < SCENE_BGM_COUNT; ++i)
        header.sceneMusic[i] = static_cast<uint8_t>(20 + i);
    header.sceneMusic[SCENE_BGM_ENDING_WON] = 255;  // a music number is a whole byte
    const struct {
        int32_t entry;
        int32_t music;
    } cases[] = {{0, 20}, {SCENE_BGM_ENDING_LOST, 21}, {SCENE_BGM_ENDING_WON, 255}, {-1, -1}, {SCENE_BGM_COUNT, -1},
                 {1000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(SceneBgmNumber(header, c.entry), c.music) << c.entry;
}

}  // namespace
