// Real months of an all-computer campaign on the demo world, headless, with wars fought by battles without
// the map and settled. Reports months per second and the slowest month (each month's fastest of five runs
// of the same game), and prints the time of one hundred years (goals: a month under 1 ms, one hundred
// years under 2 s), then the same hundred years on the full-size world (41 rulers, 999 generals, 100 items;
// goal under 0.5 s).
#include "battle/CBattleStage.h"
#include "data/CScenarioImage.h"
#include "game/CHeadlessGameFlow.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/FullSizeWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SDemo {
    kvtools::DemoWorld world;
    std::unique_ptr<CScenarioImage> image = std::make_unique<CScenarioImage>();
};

SDemo MakeWorld(const std::string& description) {
    SDemo d;
    d.world = kvtools::ParseDemoWorld(description);
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(d.world);
    std::memcpy(d.image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
    return d;
}

const SDemo& Demo() {
    static const SDemo demo = [] {
        std::vector<uint8_t> text;
        if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text))
            std::abort();
        return MakeWorld(std::string(text.begin(), text.end()));
    }();
    return demo;
}

// The world at the records' limits, from a fixed seed.
const SDemo& FullSize() {
    static const SDemo full = MakeWorld(kvtools::WriteFullSizeWorld(65));
    return full;
}

struct SRun {
    int months = 0;
    double seconds = 0;
    double slowestMonth = 0;
    std::vector<double> monthSeconds;  // each month's time, in order
};

// A new all-computer game played for up to the given months (the time limit is moved out of the way; the
// game may still end by unification, after which a new one starts).
SRun PlayMonths(uint32_t seed, int months, const SDemo& world = Demo()) {
    SRun run;
    while (run.months < months) {
        CRunningGame game;
        CBattleStage battles;
        CHeadlessGameFlow flow;
        game.SetPorts({.flow = &flow, .battles = &battles});
        if (UnpackIntoRunningGame(*world.image, game, true) != EImageFault::None)
            std::abort();
        std::memcpy(game.BattleFields(), world.world.battleFields.data(), COUNTRY_COUNT * sizeof(SBattleFieldData));
        BuildPendingGeneralList(game);
        // Computer battles are fought without the map (the demo image has them watched on the hex map).
        game.options.options =
            static_cast<uint8_t>((game.options.options | OPTION_SKIP_GROWTH) & ~(0x10 | OPTION_WATCH_BATTLES));
        game.SeedRulesRandom(seed++);
        game.calendar.yearLimit = 0;
        game.running = true;
        try {
            while (run.months < months && game.running) {
                const auto start = Clock::now();
                const uint8_t month = game.calendar.month;
                for (int step = 0; step < 16 && game.running && game.calendar.month == month; ++step)
                    RunTurnStep(game);
                const double took = std::chrono::duration<double>(Clock::now() - start).count();
                run.seconds += took;
                run.slowestMonth = std::max(run.slowestMonth, took);
                run.monthSeconds.push_back(took);
                ++run.months;
            }
        } catch (const CHeadlessGameFlow::CGameEnded&) {
        }
        if (!game.running && run.months == 0)
            break;
    }
    return run;
}

void BM_CampaignMonths(benchmark::State& state) {
    Demo();
    SRun total;
    for (auto _ : state) {
        const SRun run = PlayMonths(20261214, 120);
        total.months += run.months;
        total.slowestMonth = std::max(total.slowestMonth, run.slowestMonth);
    }
    state.counters["months/s"] =
        benchmark::Counter(static_cast<double>(total.months), benchmark::Counter::kIsRate);
    state.counters["slowest month ms"] = total.slowestMonth * 1000.0;
}
BENCHMARK(BM_CampaignMonths)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The same seeded hundred years played five times: the same months each time, so each month's fastest
    // run is its own cost without the time the machine gave to other work; the slowest month is the largest
    // of those, and the hundred years the fastest whole run.
    constexpr int RUNS = 5;
    SRun hundred = PlayMonths(1214, 1200);
    std::vector<double> monthCost = hundred.monthSeconds;
    for (int i = 1; i < RUNS; ++i) {
        const SRun again = PlayMonths(1214, 1200);
        hundred.seconds = std::min(hundred.seconds, again.seconds);
        for (size_t m = 0; m < std::min(monthCost.size(), again.monthSeconds.size()); ++m)
            monthCost[m] = std::min(monthCost[m], again.monthSeconds[m]);
    }
    const auto slowest = std::max_element(monthCost.begin(), monthCost.end());
    std::printf("months per second: %.0f\n", hundred.months / std::max(hundred.seconds, 1e-9));
    std::printf("slowest month: %.3f ms (month %d of the run)\n",
                slowest != monthCost.end() ? *slowest * 1000.0 : 0.0,
                slowest != monthCost.end() ? static_cast<int>(slowest - monthCost.begin()) : -1);
    std::printf("one hundred years: %.3f\n", hundred.seconds);
    // The full-size world: the fastest of three runs of the same seeded hundred years.
    double fullSize = PlayMonths(1214, 1200, FullSize()).seconds;
    for (int i = 1; i < 3; ++i)
        fullSize = std::min(fullSize, PlayMonths(1214, 1200, FullSize()).seconds);
    std::printf("one hundred years, full-size world: %.3f\n", fullSize);
    return 0;
}
