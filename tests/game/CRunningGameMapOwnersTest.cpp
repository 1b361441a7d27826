#include "game/CRunningGame.h"
#include "game/CRunningGameMapOwners.h"

#include <gtest/gtest.h>

namespace {

// The map's states are the running game's countries; whether a game is loaded is the program's word.
TEST(CRunningGameMapOwnersTest, StatesAreOwnedByTheirCountrysInfluenceWhileTheProgramSaysAGameRuns) {
    CRunningGame game;
    for (uint32_t country = 0; country < COUNTRY_COUNT; ++country)
        game.Country(country)->owner = NO_INFLUENCE;
    game.Country(0)->owner = 0;
    game.Country(7)->owner = 12;
    game.Country(40)->owner = 40;
    game.Country(9)->owner = 41;  // damaged: past the influence table
    bool running = false;
    CRunningGameMapOwners owners(game, [&running] { return running; });
    EXPECT_FALSE(owners.IsCampaignLoaded());
    running = true;
    EXPECT_TRUE(owners.IsCampaignLoaded());
    EXPECT_FALSE(CRunningGameMapOwners(game, nullptr).IsCampaignLoaded());

    const struct {
        int32_t state;
        int32_t ruler;
        bool unowned;
    } cases[] = {{0, 0, false},  {7, 12, false}, {40, 40, false}, {1, -1, true},
                 {9, -1, true},  {41, -1, true}, {-1, -1, true},  {1000, -1, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(owners.GetStateRuler(c.state), c.ruler) << c.state;
        EXPECT_EQ(owners.IsStateUnowned(c.state), c.unowned) << c.state;
    }
    // The records are read as they are now: a conquest shows at once.
    game.Country(1)->owner = 12;
    EXPECT_EQ(owners.GetStateRuler(1), 12);
    EXPECT_FALSE(owners.IsStateUnowned(1));
}

// The flags of an event go up over the turn's current country in the current ruler's colour.
TEST(CRunningGameMapOwnersTest, EventFlagsGoOverTheCurrentCountryInTheCurrentRulersColour) {
    CRunningGame game;
    CRunningGameMapOwners owners(game, [] { return true; });
    SCountryData* country = game.Country(7);
    country->mapX = 412;
    country->mapY = 233;
    SGeneralData* ruler = game.General(3);
    game.influenceColours[12] = 33;
    game.influenceColours[5] = 255;
    const struct {
        SCountryData* country;
        SGeneralData* ruler;
        uint8_t influence;
        bool placed;
        int32_t palette;
    } cases[] = {
        {nullptr, ruler, 12, false, 0},  // no current country: no flags
        {country, ruler, 12, true, 33},
        {country, ruler, 5, true, -1},   // an influence without a colour
        {country, ruler, 200, true, -1}, // damaged: past the influence table
        {country, nullptr, 12, true, -1},
    };
    for (const auto& c : cases) {
        game.turn.currentCountry = c.country;
        game.turn.currentRuler = c.ruler;
        ruler->influence = c.influence;
        int32_t palette = 0;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_EQ(owners.GetEventFlagPlace(&palette, &x, &y), c.placed) << int(c.influence);
        if (!c.placed)
            continue;
        EXPECT_EQ(palette, c.palette) << int(c.influence);
        EXPECT_EQ(x, 412);
        EXPECT_EQ(y, 233);
    }
}

}  // namespace
