// Hex battles between two computer sides of the demo world: a neighbour of a country attacks it with its
// generals and both sides are fought by the computer from deployment to the outcome or the carry-over.
// Reports battles per second, and path searches per second over a whole battle map with both sides on it;
// prints the outcomes so that runs can be compared.
#include "support/DemoBattle.h"
#include "battle/CBattleStage.h"
#include "battle/CHexBattleRules.h"
#include "battle/HexBattleFlow.h"
#include "battle/HexMovement.h"
#include "data/CScenarioImage.h"
#include "game/GameDataOps.h"
#include "game/GameImages.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kAttackingGenerals = 6;

class CDemoBattle {
public:
    CDemoBattle() {
        std::vector<uint8_t> text;
        if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text))
            throw std::runtime_error("assets/world.txt not found");
        m_world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
        const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(m_world);
        std::memcpy(m_image->bytes, bytes.data(), bytes.size());
    }

    // A fresh game on the demo scenario with the battle set: the first owned country that borders a country
    // of another ruler is attacked from there. False when the world has no such pair.
    bool Prepare(CRunningGame& game, uint32_t seed) {
        return bench_support::PrepareDemoBattle(game, m_world, *m_image, seed, kAttackingGenerals);
    }

private:
    kvtools::DemoWorld m_world;
    std::unique_ptr<CScenarioImage> m_image = std::make_unique<CScenarioImage>();
};

void BM_ComputerHexBattles(benchmark::State& state) {
    CDemoBattle demo;
    CHexBattleRules rules;
    uint32_t seed = 1;
    int outcomes[8] = {};
    int carried = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CRunningGame game;
        CBattleStage stage(&rules);
        game.SetPorts({.battles = &stage});
        if (!demo.Prepare(game, seed++)) {
            state.SkipWithError("the demo world has no two neighbouring rulers");
            return;
        }
        state.ResumeTiming();
        game.Battles()->RunHexBattle(game);
        const uint8_t outcome = game.battle.outcome;
        if (outcome < 8)
            ++outcomes[outcome];
        else
            ++carried;
    }
    state.counters["battles/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::printf("outcomes 0-6: %d %d %d %d %d %d %d, carried over %d\n", outcomes[0], outcomes[1], outcomes[2],
                outcomes[3], outcomes[4], outcomes[5], outcomes[6], carried);
}
BENCHMARK(BM_ComputerHexBattles)->Unit(benchmark::kMillisecond);

void BM_PathSearchOnAFullMap(benchmark::State& state) {
    CDemoBattle demo;
    CHexBattleRules rules;
    CRunningGame game;
    CBattleStage stage(&rules);
    game.SetPorts({.battles = &stage});
    if (!demo.Prepare(game, 7)) {
        state.SkipWithError("the demo world has no two neighbouring rulers");
        return;
    }
    CHexBattle& battle = stage.Battle(game);
    BeginHexBattle(battle);  // both sides deployed on the country's field
    battle.currentUnit = battle.Side(BATTLE_SIDE_ATTACKER).units;
    // From one corner to the other: the search costs the whole map before it reaches the source.
    battle.destinationColumn = BATTLE_MAP_COLUMNS - 1;
    battle.destinationRow = BATTLE_MAP_ROWS - 1;
    int found = 0;
    for (auto _ : state) {
        found += SearchPath(battle, 0, 0, true) ? 1 : 0;
        benchmark::DoNotOptimize(battle.pathCosts);
    }
    state.counters["searches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::printf("path searches that reached the source: %d\n", found);
}
BENCHMARK(BM_PathSearchOnAFullMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
