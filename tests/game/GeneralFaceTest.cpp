/*
 * Checks that a general's face id comes back as stored, with 0xFFFF read as 65535 and not -1,
 * while indices -1, 999 and 1000000 give -1.
 */
#include "game/CRunningGame.h"
#include "game/GeneralFace.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralFaceTest, GivesEachGeneralsFaceIdAndNoneOutsideTheTable) {
    CRunningGame game;
    game.General(0)->faceId = 12;
    game.General(998)->faceId = 9001;
    game.General(5)->faceId = 0xFFFF;
    const struct {
        int32_t general;
        int32_t face;
    } cases[] = {{0, 12}, {998, 9001}, {5, 0xFFFF}, {999, -1}, {-1, -1}, {1000000, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GeneralFaceId(game, c.general), c.face) << c.general;
}

}  // namespace
