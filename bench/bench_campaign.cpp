// A headless all-computer campaign of 41 influences and 999 generals stepping whole months (month change,
// both ruler passes, end-of-turn battles) with a fixed seed, as far as the campaign rules built so far
// reach. Reports months per second and prints a state checksum so that runs can be compared.
#include "tests/game/SyntheticCampaign.h"

#include "battle/CBattleStage.h"
#include "game/TurnMachine.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kMonths = 240;
constexpr int kStepsPerMonth = 4;

void BM_CampaignMonths(benchmark::State& state) {
    CRunningGame game;
    CBattleStage battles;
    game.SetPorts({.battles = &battles});
    uint64_t checksum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kvtest::BuildComputerCampaign(game, 41, 24);
        game.SeedRulesRandom(20261214);
        state.ResumeTiming();
        for (int step = 0; step < kMonths * kStepsPerMonth; ++step)
            RunTurnStep(game);
        state.PauseTiming();
        checksum = kvtest::StateChecksum(game);
        state.ResumeTiming();
    }
    state.counters["months/s"] =
        benchmark::Counter(static_cast<double>(kMonths) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    std::printf("campaign state checksum after %d months: %016llx\n", kMonths,
                static_cast<unsigned long long>(checksum));
}
BENCHMARK(BM_CampaignMonths)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
