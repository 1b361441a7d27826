/*
 * Checks the lookup of an influence's palette index: a stored 255 and an index outside the table
 * both read as -1, while 0 is a real colour.
 */
#include "game/CRunningGame.h"
#include "game/InfluencePalette.h"

#include <gtest/gtest.h>

namespace {

TEST(InfluencePaletteTest, GivesEachInfluencesColourAndNoneOutsideTheTableOrForAColourlessOne) {
    CRunningGame game;
    // Influence 1 keeps this 255 and serves as the colourless case.
    for (uint32_t i = 0; i < INFLUENCE_COUNT; ++i)
        game.influenceColours[i] = 255;
    game.influenceColours[0] = 7;
    game.influenceColours[40] = 59;
    game.influenceColours[12] = 0;
    const struct {
        int32_t influence;
        int32_t palette;
    } cases[] = {{0, 7}, {40, 59}, {12, 0}, {1, -1}, {41, -1}, {-1, -1}, {255, -1}, {1000000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(InfluencePaletteIndex(game, c.influence), c.palette) << c.influence;
}

}  // namespace
