// The demo world as the demo data set carries it: its scenario, built from assets/world.txt by the same
// code as the data set's build, loaded into a running game and played headless by computer rulers.
#include "ListConsistency.h"

#include "data/CScenarioImage.h"
#include "game/CountryGrid.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Parses the world and builds its scenario image before each test; a test that plays then calls
// StartGame on a game of its own.
class DemoCampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> text;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
        m_world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(m_world);
        // The size must match exactly before the copy: a longer scenario would run past the image,
        // a shorter one would leave its end unfilled.
        ASSERT_EQ(bytes.size(), CScenarioImage::SIZE);
        std::memcpy(m_image->bytes, bytes.data(), bytes.size());
    }

    // A new game on the demo scenario, as the new-game set-up prepares it.
    void StartGame(CRunningGame& game) {
        ASSERT_EQ(UnpackIntoRunningGame(*m_image, game, true), EImageFault::None);
        // The battlefields are copied from the parsed world, separately from the unpacked image,
        // so m_world must still be there when a game starts.
        std::memcpy(game.BattleFields(), m_world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
        BuildPendingGeneralList(game);
        // The bit operations are done in int, so the result is cast back to the option byte.
        game.options.options = static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~0x10);
    }

    kvtools::DemoWorld m_world;
    std::unique_ptr<CScenarioImage> m_image = std::make_unique<CScenarioImage>();
};

TEST_F(DemoCampaignTest, CountriesSitOnTheGameGridWithTheirGridNeighbours) {
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SCountryData& country = m_world.tables->countries[n];
        EXPECT_EQ(CountryAtGridCell(country.gridColumn, country.gridRow), n) << "country " << int(n);
        for (uint8_t direction = 0; direction < 6; ++direction) {
            // GridNeighbour moves the column and row it is given, so each direction needs fresh
            // copies. Otherwise the second step would start from the first neighbour's cell.
            uint8_t column = country.gridColumn;
            uint8_t row = country.gridRow;
            EXPECT_EQ(country.neighbours[direction], GridNeighbour(column, row, direction))
                << "country " << int(n) << " direction " << int(direction);
        }
    }
}

TEST_F(DemoCampaignTest, NewGameHasConsistentListsAndEveryBattlefieldAnEntryForEachNeighbour) {
    CRunningGame game;
    StartGame(game);
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    EXPECT_EQ(game.header.rulerCount, 8);
    EXPECT_GT(game.itemsInGame, 0);
    for (uint8_t n = 0; n < COUNTRY_COUNT; ++n) {
        const SBattleFieldData& field = *game.BattleField(n);
        EXPECT_EQ(field.mapNumber, n);
        // Terrain value 6 is counted as a castle, and each map must have exactly one.
        int castles = 0;
        for (uint8_t t : field.terrain)
            castles += t == 6 ? 1 : 0;
        EXPECT_EQ(castles, 1) << "map " << int(n);
        for (uint8_t neighbour : game.Country(n)->neighbours) {
            if (neighbour == NO_COUNTRY)
                continue;
            // Placement cells hold the neighbour's number plus one, so country 0 is looked for as
            // 1.
            const uint8_t* end = field.placement + BATTLE_MAP_CELLS;
            EXPECT_NE(std::find(field.placement, end, neighbour + 1), end) << "map " << int(n) << " neighbour " << int(neighbour);
        }
    }
    // Pending generals wait in order of their year.
    uint16_t year = 0;
    int pending = 0;
    // The bound on the count ends the walk even if the list should loop back on itself.
    for (const SGeneralData* g = game.turn.pendingGenerals; g != nullptr && pending < GENERAL_COUNT; g = g->next, ++pending) {
        // Equal years are allowed; only a step back in time fails.
        EXPECT_GE(g->appearYear, year);
        year = g->appearYear;
    }
    // An empty list would pass the order check without testing anything.
    EXPECT_GT(pending, 0);
}

TEST_F(DemoCampaignTest, ComputerRulersPlayYearsOnIt) {
    CRunningGame game;
    StartGame(game);
    // A fixed seed, so that a failure after a given step can be reached again.
    game.SeedRulesRandom(1214);
    const uint16_t startYear = game.calendar.year;
    // Four steps make a month, so ten years are 10 x 12 x 4 = 480 steps.
    for (int step = 0; step < 10 * 12 * 4 && !(game.turn.turnFlags & TURN_FLAG_GAME_OVER); ++step) {
        RunTurnStep(game);
        // True on the last step of each 48, that is once per game year: steps 47, 95 and so on.
        // The assertion stops the campaign at the first year that leaves a list broken.
        if (step % 48 == 47) {
            ASSERT_EQ(kvtest::CheckListConsistency(game), "") << "after step " << step;
        }
    }
    // Ten years pass unless one ruler takes every land first.
    if (!(game.turn.turnFlags & TURN_FLAG_GAME_OVER)) {
        EXPECT_EQ(game.calendar.year, startYear + 10);
    }
    // Holds for an early victory too, where the exact year cannot be foretold: at least one new
    // year must have begun.
    EXPECT_GT(game.calendar.year, startYear);
    // A save in the middle of the campaign reads back the same.
    auto image = std::make_unique<CGameStateImage>();
    // Packs the game, unpacks it into a second one and packs that again. Comparing the two images
    // byte by byte shows that loading loses nothing a save holds; state that is not packed is not
    // compared.
    PackGameState(game, *image);
    CRunningGame loaded;
    ASSERT_EQ(UnpackGameState(*image, loaded), EImageFault::None);
    auto again = std::make_unique<CGameStateImage>();
    PackGameState(loaded, *again);
    EXPECT_EQ(std::memcmp(again.get(), image.get(), CGameStateImage::SIZE), 0);
}

}  // namespace
