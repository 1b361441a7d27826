// Writes the seed corpus of the game-state fuzzer (fuzz/game_state/corpus): saved states of the demo world
// at its start and after some years, in both byte orders, and one with a list loop. Run on demand:
//   test_game --gtest_also_run_disabled_tests --gtest_filter=FuzzSeeds.DISABLED_WriteGameStateSeeds
// with KV_FUZZ_SEED_DIR naming the corpus folder.
#include "data/CArchive.h"
#include "data/LittleEndian.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void WriteSeed(const std::string& path, CGameStateImage& image, int32_t mode) {
    std::vector<uint8_t> bytes(CGameStateImage::SIZE);
    CArchive archive;
    ASSERT_TRUE(archive.Open(mode, CGameStateImage::SIZE, bytes.data()));
    ASSERT_EQ(image.Serialize(archive), CGameStateImage::SIZE);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

TEST(FuzzSeeds, DISABLED_WriteGameStateSeeds) {
    const char* folder = std::getenv("KV_FUZZ_SEED_DIR");
    ASSERT_NE(folder, nullptr) << "set KV_FUZZ_SEED_DIR";
    const std::string base = folder;
    std::vector<uint8_t> text;
    ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    const std::vector<uint8_t> scenario = kvtools::BuildDemoScenario(world);
    auto scenarioImage = std::make_unique<CScenarioImage>();
    std::memcpy(scenarioImage->bytes, scenario.data(), scenario.size());

    CRunningGame game;
    ASSERT_EQ(UnpackIntoRunningGame(*scenarioImage, game, true), EImageFault::None);
    std::memcpy(game.BattleFields(), world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
    BuildPendingGeneralList(game);
    auto image = std::make_unique<CGameStateImage>();
    PackGameState(game, *image);
    WriteSeed(base + "/demo_start", *image, CArchive::MODE_STORE);

    game.SeedRulesRandom(7);
    for (int step = 0; step < 3 * 12 * 4; ++step)
        RunTurnStep(game);
    PackGameState(game, *image);
    WriteSeed(base + "/demo_three_years", *image, CArchive::MODE_STORE);
    WriteSeed(base + "/demo_three_years_reversed", *image, CArchive::MODE_STORE_REVERSED);

    // Two governors standing in each other's country.
    image->scenario.PackedGeneral(0)[36] = 1;
    image->scenario.PackedGeneral(4)[36] = 0;
    WriteSeed(base + "/governors_swapped", *image, CArchive::MODE_STORE);
}

}  // namespace
