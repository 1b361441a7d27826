// The engine's region allocator against malloc/free on the same workload: a fixed, seeded mix of sizes
// (mostly small, some pages, a few large) with interleaved frees. Prints both times and their ratio.
//
// The ratio comes from passes of the two run in pairs, back to back, each timed by the processor time of
// this thread: the median of the pairs' ratios. Both passes of a pair meet the same load of a shared
// machine, and time the thread spends waiting for a processor is not counted, so a loaded machine moves the
// figure little (the wall-clock times of separate runs swung it by half).
// Both allocators are measured holding on to their memory: the engine keeps its region, and malloc is told
// to keep what it has rather than hand the top of its heap back to the system whenever a pass ends with
// everything freed (it would then pay the kernel for fresh zeroed pages on the next pass, which is the
// kernel's time, not the allocator's; and glibc stops doing so by itself once the process has freed one big
// block, so the figure would hang on what ran before).
#include "engine/memory/CMemoryAllocator.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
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

// The engine's region, made once: filling 128 MB anew before each run would leave every cache cold for the
// engine's first pass and not for malloc's.
std::vector<uint8_t>& Region() {
    static std::vector<uint8_t> region(128u << 20);
    return region;
}

// One pass of the workload; every block is free again at its end.
void EnginePass(plume::CMemoryAllocator& allocator, std::vector<void*>& slots) {
    const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_GENERAL);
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

void MallocPass(std::vector<void*>& slots) {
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

void BM_EngineAllocator(benchmark::State& state) {
    std::vector<uint8_t>& region = Region();
    plume::CMemoryAllocator allocator;
    allocator.Init(region.data(), static_cast<uint32_t>(region.size()), 4, 4, 16);
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state)
        EnginePass(allocator, slots);
}

void BM_Malloc(benchmark::State& state) {
    std::vector<void*> slots(4096, nullptr);
    for (auto _ : state)
        MallocPass(slots);
}

BENCHMARK(BM_EngineAllocator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Malloc)->Unit(benchmark::kMillisecond);

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The median, over pairs of passes, of the engine's time over malloc's; which of the two goes first
// alternates, so that neither always finds the caches as the other left them.
double MedianPairedRatio(int pairs) {
    std::vector<uint8_t>& region = Region();
    plume::CMemoryAllocator allocator;
    allocator.Init(region.data(), static_cast<uint32_t>(region.size()), 4, 4, 16);
    std::vector<void*> slots(4096, nullptr);
    const auto timed = [&](bool engine) {
        const double start = ThreadSeconds();
        if (engine)
            EnginePass(allocator, slots);
        else
            MallocPass(slots);
        return ThreadSeconds() - start;
    };
    timed(true);  // the first passes fault pages in
    timed(false);
    std::vector<double> ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        const bool engineFirst = pair % 2 == 0;
        const double first = timed(engineFirst);
        const double second = timed(!engineFirst);
        ratios.push_back(engineFirst ? first / second : second / first);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("engine allocator / malloc time ratio: %.3f\n", MedianPairedRatio(151));
    benchmark::Shutdown();
    return 0;
}
