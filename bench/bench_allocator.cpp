// The engine's region allocator against malloc/free on the same workload: a fixed, seeded mix of sizes
// (mostly small, some pages, a few large) with interleaved frees. Prints both times and their ratio.
//
// The ratio is of the least processor time of the measuring thread over repetitions of both run in random
// order, so that a loaded machine moves it little. Both allocators are measured holding on to their memory:
// the engine keeps its region, and malloc is told to keep what it has rather than hand the top of its heap
// back to the system whenever a pass ends with everything freed (it would then pay the kernel for fresh
// zeroed pages on the next pass, which is the kernel's time, not the allocator's; and glibc stops doing so
// by itself once the process has freed one big block, so the figure would hang on what ran before).
#include "engine/memory/CMemoryAllocator.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Step {
    bool allocate;
    uint32_t size;   // for allocations
    uint32_t slot;   // which live block an allocation fills or a free empties
};

std::vector<Step> MakeWorkload() {
    constexpr uint32_t kSlots = 4096;
    std::mt19937 random(20261214);
    std::vector<bool> live(kSlots, false);
    std::vector<Step> steps;
    steps.reserve(200000);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t slot = random() % kSlots;
        if (live[slot]) {
            steps.push_back({false, 0, slot});
        } else {
            const uint32_t kind = random() % 100;
            const uint32_t size = kind < 80 ? 8 + random() % 248 : kind < 98 ? 256 + random() % 4096 : 16384 + random() % 65536;
            steps.push_back({true, size, slot});
        }
        live[slot] = !live[slot];
    }
    return steps;
}

const std::vector<Step>& Workload() {
    static const std::vector<Step> steps = MakeWorkload();
    return steps;
}

// The engine's region, made once: filling 128 MB anew before each repetition would leave every cache cold
// for the engine's first pass and not for malloc's.
std::vector<uint8_t>& Region() {
    static std::vector<uint8_t> region(128u << 20);
    return region;
}

void BM_EngineAllocator(benchmark::State& state) {
    std::vector<uint8_t>& region = Region();
    plume::CMemoryAllocator allocator;
    allocator.Init(region.data(), static_cast<uint32_t>(region.size()), 4, 4, 16);
    std::vector<void*> slots(4096, nullptr);
    const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_GENERAL);
    for (auto _ : state) {
        for (const Step& step : Workload()) {
            if (step.allocate) {
                slots[step.slot] = allocator.Allocate(step.size, &attr);
                benchmark::DoNotOptimize(slots[step.slot]);
            } else {
                allocator.Free(slots[step.slot]);
                slots[step.slot] = nullptr;
            }
        }
        for (void*& p : slots) {
            allocator.Free(p);
            p = nullptr;
        }
    }
}

void BM_Malloc(benchmark::State& state) {
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state) {
        for (const Step& step : Workload()) {
            if (step.allocate) {
                slots[step.slot] = std::malloc(step.size);
                benchmark::DoNotOptimize(slots[step.slot]);
            } else {
                std::free(slots[step.slot]);
                slots[step.slot] = nullptr;
            }
        }
        for (void*& p : slots) {
            std::free(p);
            p = nullptr;
        }
    }
}

BENCHMARK(BM_EngineAllocator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Malloc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Repetitions in random order; a caller's own flags come after these and win.
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=15";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char minTime[] = "--benchmark_min_time=0.1";
    args.insert(args.begin() + 1, {repetitions, interleave, minTime});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(RatioReporter::Measure::LeastThreadTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("engine allocator / malloc time ratio", "BM_EngineAllocator", "BM_Malloc");
    benchmark::Shutdown();
    return 0;
}
