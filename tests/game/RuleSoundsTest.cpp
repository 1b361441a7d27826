/*
 * Checks in a small table of phases and countries when the current country's music is given; -1
 * stands for none.
 */
#include "game/CRunningGame.h"
#include "game/RuleSounds.h"

#include <gtest/gtest.h>

namespace {

// Only while the rulers act does the turn's current country give its music.
TEST(RuleSoundsTest, TheCurrentCountrysMusicIsThereOnlyWhileTheRulersAct) {
    CRunningGame game;
    SCountryData* country = game.Country(5);
    country->bgm = 23;
    const struct {
        uint8_t phase;
        SCountryData* current;
        int32_t music;
    } cases[] = {
        {TURN_PHASE_RULERS_ACT, country, 23},
        {TURN_PHASE_RULERS_ACT, nullptr, -1},
        {TURN_PHASE_MONTH_CHANGE, country, -1},
        {TURN_PHASE_END_OF_TURN, country, -1},
    };
    for (const auto& c : cases) {
        game.phase = c.phase;
        game.turn.currentCountry = c.current;
        // The phase is a uint8_t, which a stream would print as a character, so it is cast to int
        // for the failure text.
        EXPECT_EQ(CurrentCountryBgm(game), c.music) << int(c.phase) << " " << (c.current != nullptr);
    }
}

}  // namespace
