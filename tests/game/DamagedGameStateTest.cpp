// Saved games of the demo world with one value damaged (its word sum made right, as a hand-edited or
// damaged file could have it): every value the rules use as an index, a count or a kind is refused where the
// image enters, before any record is unpacked, and the saved games the rules write themselves still load.
#include "ListConsistency.h"

#include "battle/CBattleStage.h"
#include "data/LittleEndian.h"
#include "game/CHeadlessGameFlow.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class DamagedGameStateTest : public ::testing::Test {
protected:
    // The demo world after two years of an all-computer game, packed as a save would pack it.
    static void SetUpTestSuite() {
        std::vector<uint8_t> text;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
        const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        const std::vector<uint8_t> scenario = kvtools::BuildDemoScenario(world);
        auto scenarioImage = std::make_unique<CScenarioImage>();
        std::memcpy(scenarioImage->bytes, scenario.data(), scenario.size());
        CRunningGame game;
        CHeadlessGameFlow flow;
        game.SetPorts({.flow = &flow});
        ASSERT_EQ(UnpackIntoRunningGame(*scenarioImage, game, true), EImageFault::None);
        std::memcpy(game.BattleFields(), world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
        BuildPendingGeneralList(game);
        game.options.level = 2;
        game.SeedRulesRandom(11);
        game.running = true;
        for (int step = 0; step < 2 * 12 * 4 && game.running; ++step)
            RunTurnStep(game);
        s_saved = new CGameStateImage();
        PackGameState(game, *s_saved);
    }
    static void TearDownTestSuite() {
        delete s_saved;
        s_saved = nullptr;
    }

    static CGameStateImage* s_saved;
};

CGameStateImage* DamagedGameStateTest::s_saved = nullptr;

uint8_t* Country(CGameStateImage& image, uint32_t n) {
    return image.scenario.bytes + CScenarioImage::COUNTRIES + n * PACKED_COUNTRY_SIZE;
}

TEST_F(DamagedGameStateTest, ValuesTheRulesIndexWithAreRefused) {
    const struct {
        const char* what;
        std::function<void(CGameStateImage&)> damage;
        EImageFault fault;
    } cases[] = {
        {"grid column 8", [](CGameStateImage& i) { Country(i, 3)[packed::COUNTRY_GRID_COLUMN] = 8; },
         EImageFault::GridCellOutOfRange},
        {"grid row 9", [](CGameStateImage& i) { Country(i, 40)[packed::COUNTRY_GRID_ROW] = 9; },
         EImageFault::GridCellOutOfRange},
        {"general status 5", [](CGameStateImage& i) { i.scenario.PackedGeneral(20)[packed::GENERAL_STATUS] = 5; },
         EImageFault::GeneralStatusOutOfRange},
        {"item kind 6", [](CGameStateImage& i) { i.scenario.bytes[CScenarioImage::ITEMS + 3 * PACKED_ITEM_SIZE] = 6; },
         EImageFault::ItemKindOutOfRange},
        {"month index 12", [](CGameStateImage& i) { i.scenario.bytes[CScenarioImage::MONTH_INDEX] = 12; },
         EImageFault::SettingOutOfRange},
        {"item rule 6", [](CGameStateImage& i) { i.scenario.bytes[CScenarioImage::ITEM_RULE] = 6; },
         EImageFault::SettingOutOfRange},
        {"game level 0 (the hex battle divides by it)",
         [](CGameStateImage& i) { i.scenario.bytes[CScenarioImage::LEVEL] = 0; }, EImageFault::SettingOutOfRange},
        {"game level 4", [](CGameStateImage& i) { i.scenario.bytes[CScenarioImage::LEVEL] = 4; },
         EImageFault::SettingOutOfRange},
        {"a free list that runs into another country's serving list",
         [](CGameStateImage& i) {
             // The first country with a serving list of two or more lends its second general.
             for (uint32_t c = 0; c < COUNTRY_COUNT; ++c) {
                 const uint16_t governor = LoadLe16(Country(i, c) + packed::COUNTRY_GOVERNOR);
                 if (governor == NO_GENERAL)
                     continue;
                 const uint16_t second = LoadLe16(i.scenario.PackedGeneral(governor) + packed::GENERAL_NEXT);
                 if (second == NO_GENERAL)
                     continue;
                 StoreLe16(Country(i, (c + 1) % COUNTRY_COUNT) + packed::COUNTRY_FREE, second);
                 return;
             }
             FAIL() << "no serving list of two";
         },
         EImageFault::GeneralInTwoLists},
    };
    for (const auto& c : cases) {
        auto image = std::make_unique<CGameStateImage>(*s_saved);
        c.damage(*image);
        CRunningGame game;
        game.calendar.year = 1;
        EXPECT_EQ(UnpackGameState(*image, game), c.fault) << c.what;
        EXPECT_EQ(game.calendar.year, 1) << c.what << ": the game was changed";
    }
}

// The damage the envoy and war rules met: a grid column of 150 in any one country (each of them plays
// otherwise, writing past the rules' distance grid).
TEST_F(DamagedGameStateTest, AGridColumnOutsideTheGridIsRefusedInEveryCountry) {
    for (uint32_t c = 0; c < COUNTRY_COUNT; ++c) {
        auto image = std::make_unique<CGameStateImage>(*s_saved);
        Country(*image, c)[packed::COUNTRY_GRID_COLUMN] = 150;
        CRunningGame game;
        EXPECT_EQ(UnpackGameState(*image, game), EImageFault::GridCellOutOfRange) << "country " << c;
    }
}

// What the rules save loads again and plays on, lists consistent: the checks refuse nothing a game holds.
TEST_F(DamagedGameStateTest, ASavedGameLoadsAndPlaysOn) {
    CRunningGame game;
    CBattleStage battles;
    CHeadlessGameFlow flow;
    game.SetPorts({.flow = &flow, .battles = &battles});
    ASSERT_EQ(UnpackGameState(*s_saved, game), EImageFault::None);
    ResumeAfterLoad(game);
    game.SeedRulesRandom(5);
    game.running = true;
    try {
        for (int step = 0; step < 12 * 4 && game.running; ++step)
            RunTurnStep(game);
    } catch (const CHeadlessGameFlow::CGameEnded&) {
    }
    EXPECT_EQ(kvtest::CheckListConsistency(game), "");
    auto again = std::make_unique<CGameStateImage>();
    PackGameState(game, *again);
    CRunningGame next;
    EXPECT_EQ(UnpackGameState(*again, next), EImageFault::None);
}

}  // namespace
