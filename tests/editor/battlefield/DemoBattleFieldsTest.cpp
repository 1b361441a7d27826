// The demo world's default battlefields, as the battlefield editor meets them: each one passes the editor's
// check untouched, so a user who opens a country's map and confirms it is not told to mend it first.
#include "editor/battlefield/BattleFieldRules.h"
#include "editor/battlefield/SBattleFieldWork.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DemoBattleFields, EveryDefaultBattlefieldPassesTheEditorsCheck) {
    std::vector<uint8_t> text;
    ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    ASSERT_EQ(world.battleFields.size(), 41u);
    CountryPlaces places{};
    for (size_t n = 0; n < places.size(); ++n) {
        const SCountryData& country = world.tables->countries[n];
        places[n].mapX = country.mapX;
        places[n].mapY = country.mapY;
        for (int slot = 0; slot < kNeighbourSlots; ++slot)
            places[n].neighbours[slot] = country.neighbours[slot];
    }
    for (int32_t country = 0; country < 41; ++country) {
        SBattleFieldWork map;
        map.country = country;
        map.LoadLayers(world.battleFields[static_cast<size_t>(country)]);
        EXPECT_EQ(CheckBattleField(map, FindNeighbourSlots(places, country)), CHECK_VALID) << "country " << country;
    }
}
