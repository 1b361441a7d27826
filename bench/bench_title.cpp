// The title on the demo data set: from process start to the first presented frame that shows the title's
// background and menu over the start-up slots, and the render thread's CPU time per frame while the title
// animates (the map under the menu with a pulsing, flaring state and its clouds, the title slots redrawn).
// The render thread only records a frame's GL calls: the GL thread's CPU per frame, where they run, is
// printed beside it. Goals: start-up under 1 s, a frame under 4 ms of CPU. Before them, the whole process's CPU
// while the title rests.
#include "support/BenchScreens.h"
#include "app/mainmap/CMainMapLayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bench::BenchScreens* g_screens = nullptr;

constexpr int32_t kTitleSlots[] = {LAYOUT_TITLE_BG, LAYOUT_TITLE_MENU};

// The title at rest, as the user leaves it before choosing: the whole process's CPU (every thread, the software
// renderer's among them) over two seconds, in percent of one core. Goal: under 25 on the software renderer.
void BM_IdleTitleCpu(benchmark::State& state) {
    std::printf("idle title CPU, all threads, percent of a core: %.1f\n", g_screens->MeasureIdleCpu(state));
}
BENCHMARK(BM_IdleTitleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of the title: the map's highlight, flares and clouds step on the render thread (they redraw
// MAINMAP), the title slots change every frame, then the render thread's CPU for the frame.
void BM_TitleFrameCpu(benchmark::State& state) {
    const double msPerFrame = g_screens->MeasureFrameCpu(state, kTitleSlots, [](CScreenManager& screens) {
        screens.ShowLayout(LAYOUT_MAINMAP, true, false);
        for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state)
            screens.SetStateRulerColour(1, state, state % 8);
        screens.SelectStateOnMap(10);
        screens.SelectRulerOnMap(3);
        screens.EnableMapClouds(true);
    });
    std::printf("title CPU per frame: %.3f\n", msPerFrame);
    std::printf("title GL thread CPU per frame: %.3f\n", g_screens->glMsPerFrame);
}
BENCHMARK(BM_TitleFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunScreensBenchmarks(
        argc, argv, "bench_title", "start-up to title",
        [](CScreenManager& screens) {
            for (int32_t slot : kTitleSlots)
                screens.ShowLayout(slot, true, false);
        },
        g_screens);
}
