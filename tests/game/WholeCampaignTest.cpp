// Whole all-computer campaigns on the demo world, headless: rulers declare wars, fight them (on the hex map or
// without it) and take countries by conquest; every campaign ends, some by unification or at the time limit
// with several rulers left; over a hundred years the wars go on in every twenty.
#include "ListConsistency.h"

#include "battle/CBattleStage.h"
#include "data/CScenarioImage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CNullPresenter.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "game/NewGameSetup.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SCampaignResult {
    std::vector<uint8_t> state;
    uint16_t years = 0;
    bool ended = false;
    int battles = 0;      // battles begun (wars declared, armies joining them, carried-over days resumed)
    int conquests = 0;    // battle countries that passed to the influence that attacked them
    int endingKind = -1;  // EEndingKind of the ending shown, -1 none
    int rulersLeft = 0;   // influences with a ruler at the end
    std::vector<int> warsByYear;  // new wars declared, by year of the game (0 the first)
};

// The battles go to the real stage; each one begun is counted, with its country and attacker.
class CCountingStage : public IBattleStage {
public:
    void RunHexBattle(CRunningGame& game) override {
        Note(game);
        m_stage.RunHexBattle(game);
    }
    void RunAutoBattle(CRunningGame& game) override {
        Note(game);
        m_stage.RunAutoBattle(game);
    }
    int battles = 0;
    std::vector<std::pair<uint8_t, uint8_t>> fought;  // battle country, attacking influence
    // Countries under attack as the step began: a battle in any other is a new war.
    std::vector<bool> besieged = std::vector<bool>(COUNTRY_COUNT);

private:
    void Note(CRunningGame& game) {
        ++battles;
        fought.emplace_back(game.IndexOf(game.battle.country), game.IndexOf(game.battle.sides[BATTLE_SIDE_ATTACKER].influence));
    }

private:
    CBattleStage m_stage;
};

class CEndingPresenter : public CNullPresenter {
public:
    void ShowEnding(EEndingKind kind, uint8_t, const SInfluenceData*, uint16_t) override {
        endingKind = static_cast<int>(kind);
    }
    int endingKind = -1;
};

std::string Describe(uint32_t seed, const SCampaignResult& r) {
    return "seed " + std::to_string(seed) + ": " + std::to_string(r.battles) + " battles, " +
           std::to_string(r.conquests) + " conquests, ending " + std::to_string(r.endingKind) + " after " +
           std::to_string(r.years) + " years with " + std::to_string(r.rulersLeft) + " rulers";
}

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

    // How a game is begun: as the title begins a new game with no human ruler, or bare (the scenario image
    // unpacked and the month run, without the strong rulers' bonus and the first month's merchants).
    enum class EStart { Title, Bare };

    // A new all-computer game on the demo world played to its end (at most yearsLimit years); with
    // watchBattles as the demo image has it (computer battles on the hex map), else battles without the map.
    SCampaignResult Play(uint32_t seed, uint16_t yearsLimit, bool watchBattles = true, EStart begin = EStart::Title) {
        SCampaignResult result;
        CRunningGame game;
        CCountingStage battles;
        CHeadlessGameFlow flow;
        CEndingPresenter presenter;
        game.SetPorts({.presenter = &presenter, .flow = &flow, .battles = &battles});
        if (begin == EStart::Title) {
            // The scenario loaded with the default battlefields, the generators seeded, the marked strong
            // rulers' bonus and the first month's merchants, then the first month's change.
            EXPECT_TRUE(LoadScenarioForNewGame(game, *m_image, m_world.battleFields.data()));
            SeedNewGame(game, seed);
            ConfirmNewGame(game, {});
        } else {
            EXPECT_EQ(UnpackIntoRunningGame(*m_image, game, true), EImageFault::None);
            std::memcpy(game.BattleFields(), m_world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
            BuildPendingGeneralList(game);
            game.options.options = static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~0x10);
            game.SeedRulesRandom(seed);
        }
        if (!watchBattles)
            game.options.options &= static_cast<uint8_t>(~OPTION_WATCH_BATTLES);
        const uint16_t start = game.calendar.year;
        game.calendar.yearLimit = static_cast<uint16_t>(start + yearsLimit);
        game.phase = TURN_PHASE_MONTH_CHANGE;
        game.subPhase = RULER_PASS_COUNTRIES;
        game.running = true;
        const int maxSteps = (yearsLimit + 1) * 12 * 8;
        try {
            for (int step = 0; step < maxSteps && game.running; ++step) {
                for (uint8_t i = 0; i < COUNTRY_COUNT; ++i)
                    battles.besieged[i] = IsCountryUnderAttack(game.Country(i));
                RunTurnStep(game);
                // A battle is settled within the step that fought it: a conquest leaves the country to its
                // attacker.
                std::vector<bool> newWar(COUNTRY_COUNT);
                for (const auto& [country, attacker] : battles.fought) {
                    if (country < COUNTRY_COUNT && !battles.besieged[country] && !newWar[country]) {
                        newWar[country] = true;
                        const size_t year = game.calendar.year - start;
                        if (result.warsByYear.size() <= year)
                            result.warsByYear.resize(year + 1);
                        ++result.warsByYear[year];
                    }
                    const SCountryData* c = game.Country(country);
                    if (c != nullptr && attacker != NO_INFLUENCE && c->owner == attacker)
                        ++result.conquests;
                }
                battles.fought.clear();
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
        result.battles = battles.battles;
        result.endingKind = presenter.endingKind;
        for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
            result.rulersLeft += game.Influence(i)->ruler != nullptr ? 1 : 0;
        auto image = std::make_unique<CGameStateImage>();
        PackGameState(game, *image);
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.get());
        result.state.assign(bytes, bytes + CGameStateImage::SIZE);
        return result;
    }

    kvtools::DemoWorld m_world;
    std::unique_ptr<CScenarioImage> m_image = std::make_unique<CScenarioImage>();
};

// Over a handful of seeds, on the hex map (as the demo image has it) and without it: every campaign
// declares and fights wars and takes countries by conquest, and ends; some end by unification or reach the
// time limit with several rulers left.
TEST_F(WholeCampaignTest, ComputerRulersMakeWarAndEveryCampaignEnds) {
    constexpr uint16_t kYears = 40;
    for (const bool onTheMap : {true, false}) {
        int contested = 0;  // ended by unification, or at the time limit with several rulers left
        int conquests = 0;
        for (const uint32_t seed : {1214u, 77u, 5u, 31u}) {
            const SCampaignResult r = Play(seed, kYears, onTheMap);
            SCOPED_TRACE(Describe(seed, r) + (onTheMap ? " (on the map)" : " (without the map)"));
            EXPECT_TRUE(r.ended);
            EXPECT_NE(r.endingKind, -1);
            EXPECT_LE(r.years, kYears);
            EXPECT_GE(r.battles, 2);
            EXPECT_GE(r.conquests, 1);
            conquests += r.conquests;
            if (r.endingKind == static_cast<int>(EEndingKind::Won) ||
                (r.endingKind == static_cast<int>(EEndingKind::TimeLimit) && r.rulersLeft >= 2))
                ++contested;
        }
        EXPECT_GE(conquests, 15) << (onTheMap ? "on the map" : "without the map");
        EXPECT_GE(contested, 2) << (onTheMap ? "on the map" : "without the map");
    }
}

// A hundred years over five seeds, on the hex map and without it: the later generations keep the realms
// peopled, so that wars break out in every twenty years of the century and some ruler still reigns at the
// time limit (or one has won the land). Begun bare, each twenty years sees at least three new wars. Begun as
// the title begins a game, the realms can fill up: when every general leads his full 10,000, no attack
// weighs enough against a well-fed defence (the defence is capped, the attack is not), and the computer
// rulers stay at peace until rice or loyalty give one of them an edge; still, no twenty years pass without
// a war.
TEST_F(WholeCampaignTest, WarsGoOnForAHundredYears) {
    constexpr uint16_t kYears = 100;
    constexpr uint16_t kSpan = 20;
    struct SStartCase {
        EStart begin;
        int warsPerSpan;
        const char* name;
    };
    for (const SStartCase& start : {SStartCase{EStart::Bare, 3, "bare"}, SStartCase{EStart::Title, 1, "as the title"}}) {
        for (const bool onTheMap : {true, false}) {
            for (uint32_t seed = 1; seed <= 5; ++seed) {
                SCampaignResult r = Play(seed, kYears, onTheMap, start.begin);
                r.warsByYear.resize(kYears);
                std::vector<int> wars(kYears / kSpan);
                for (uint16_t year = 0; year < kYears; ++year)
                    wars[year / kSpan] += r.warsByYear[year];
                std::string spans;
                for (const int n : wars)
                    spans += " " + std::to_string(n);
                SCOPED_TRACE(Describe(seed, r) + ", wars by twenty years:" + spans +
                             (onTheMap ? " (on the map, " : " (without the map, ") + start.name + ")");
                EXPECT_TRUE(r.ended);
                if (r.endingKind != static_cast<int>(EEndingKind::Won)) {
                    EXPECT_EQ(r.endingKind, static_cast<int>(EEndingKind::TimeLimit));
                    EXPECT_EQ(r.years, kYears);
                    EXPECT_GE(r.rulersLeft, 1);
                }
                // Every twenty years the game lived through whole, also before a win ends it.
                for (uint16_t span = 0; span < wars.size() && (span + 1) * kSpan <= r.years; ++span)
                    EXPECT_GE(wars[span], start.warsPerSpan) << "years " << span * kSpan << "-" << (span + 1) * kSpan - 1;
            }
        }
    }
}

// The same seed plays the same game, another seed another.
TEST_F(WholeCampaignTest, TheSameSeedPlaysTheSameGame) {
    const SCampaignResult first = Play(1214, 30);
    const SCampaignResult again = Play(1214, 30);
    const SCampaignResult other = Play(77, 30);
    EXPECT_EQ(first.state, again.state);
    EXPECT_NE(first.state, other.state);
    const SCampaignResult firstWithoutMap = Play(1214, 30, false);
    const SCampaignResult againWithoutMap = Play(1214, 30, false);
    EXPECT_EQ(firstWithoutMap.state, againWithoutMap.state);
}

}  // namespace
