// Whole all-computer campaigns on the demo world, headless: wars are fought by battles without the map and
// settled (captives, fates, spoils), and every campaign ends by unification or at the time limit.
#include "ListConsistency.h"

#include "battle/CBattleStage.h"
#include "data/CScenarioImage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRecordingPresenter.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SCampaignResult {
    std::vector<uint8_t> state;
    uint16_t years = 0;
    bool ended = false;
    int countriesChangedHands = 0;
};

class WholeCampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> text;
        ASSERT_TRUE(kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text));
        m_world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(m_world);
        ASSERT_EQ(bytes.size(), CScenarioImage::SIZE);
        std::memcpy(m_image->bytes, bytes.data(), bytes.size());
    }

    // A new all-computer game on the demo world played to its end (at most yearsLimit years); with
    // watchBattles as the demo image has it (computer battles on the hex map), else battles without the map.
    SCampaignResult Play(uint32_t seed, uint16_t yearsLimit, bool watchBattles = true) {
        SCampaignResult result;
        CRunningGame game;
        CBattleStage battles;
        CHeadlessGameFlow flow;
        game.SetPorts({.flow = &flow, .battles = &battles});
        EXPECT_EQ(UnpackIntoRunningGame(*m_image, game, true), EImageFault::None);
        std::memcpy(game.BattleFields(), m_world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
        BuildPendingGeneralList(game);
        game.options.options = static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~0x10);
        if (!watchBattles)
            game.options.options &= static_cast<uint8_t>(~OPTION_WATCH_BATTLES);
        game.SeedRulesRandom(seed);
        const uint16_t start = game.calendar.year;
        game.calendar.yearLimit = static_cast<uint16_t>(start + yearsLimit);
        game.running = true;
        uint8_t owners[COUNTRY_COUNT];
        for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
            owners[i] = game.Country(i)->owner;
        const int maxSteps = (yearsLimit + 1) * 12 * 8;
        try {
            for (int step = 0; step < maxSteps && game.running; ++step) {
                RunTurnStep(game);
                for (uint8_t i = 0; i < COUNTRY_COUNT; ++i) {
                    if (game.Country(i)->owner != owners[i]) {
                        ++result.countriesChangedHands;
                        owners[i] = game.Country(i)->owner;
                    }
                }
                if (step % 96 == 95) {
                    const std::string fault = kvtest::CheckListConsistency(game);
                    EXPECT_EQ(fault, "") << "after step " << step;
                    if (!fault.empty())
                        break;
                }
            }
        } catch (const CHeadlessGameFlow::CGameEnded&) {
        }
        result.ended = flow.endingsPosted + flow.returnsToTitle > 0;
        result.years = static_cast<uint16_t>(game.calendar.year - start);
        auto image = std::make_unique<CGameStateImage>();
        PackGameState(game, *image);
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
        result.state.assign(bytes, bytes + CGameStateImage::SIZE);
        return result;
    }

    kvtools::DemoWorld m_world;
    std::unique_ptr<CScenarioImage> m_image = std::make_unique<CScenarioImage>();
};

TEST_F(WholeCampaignTest, EveryCampaignEndsAndTheSameSeedPlaysTheSameGame) {
    const SCampaignResult first = Play(1214, 100);
    const SCampaignResult again = Play(1214, 100);
    const SCampaignResult other = Play(77, 100);
    EXPECT_TRUE(first.ended);
    EXPECT_TRUE(other.ended);
    EXPECT_LE(first.years, 100);
    // Wars were fought and won: countries changed hands.
    EXPECT_GT(first.countriesChangedHands, 0);
    EXPECT_EQ(first.state, again.state);
    EXPECT_NE(first.state, other.state);
}

TEST_F(WholeCampaignTest, CampaignsWithBattlesWithoutTheMapEndAndRepeat) {
    const SCampaignResult first = Play(1214, 100, false);
    const SCampaignResult again = Play(1214, 100, false);
    const SCampaignResult other = Play(77, 100, false);
    EXPECT_TRUE(first.ended);
    EXPECT_TRUE(other.ended);
    EXPECT_LE(first.years, 100);
    EXPECT_GT(first.countriesChangedHands, 0);
    EXPECT_EQ(first.state, again.state);
    EXPECT_NE(first.state, other.state);
}

}  // namespace
