// Start-up of the screens on the demo data set: from process start to the first presented frame of
// ROOT_LAYOUT (engine, window, device, layout system, ROOT_LAYOUT and the 34 start-up slots from the
// archive), and the render thread's CPU time per frame with the start-up slots shown and redrawn every
// frame. Goals: start-up under 1 s, a frame under 4 ms of CPU.
#include "support/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bench::BenchScreens* g_screens = nullptr;

// One frame: every start-up slot changed and committed, then the render thread's CPU for the frame that
// draws them.
void BM_RenderFrameCpu(benchmark::State& state) {
    const double msPerFrame = g_screens->MeasureFrameCpu(state, kStartupSlots, [](CScreenManager& screens) {
        for (int32_t slot : kStartupSlots)
            screens.ShowLayout(slot, true, true);
    });
    std::printf("render CPU per frame: %.3f\n", msPerFrame);
}
BENCHMARK(BM_RenderFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The first frame that composes ROOT_LAYOUT after the start-up slots are in.
    return bench::RunScreensBenchmarks(
        argc, argv, "bench_startup", "start-up to first frame",
        [](CScreenManager& screens) { screens.ShowLayout(LAYOUT_MAINBG, true, false); }, g_screens);
}
