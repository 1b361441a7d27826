// A dialog over the command view on the demo data set: the CPU per frame of the two threads that draw it,
// the screen manager's render thread (which records the frame's GL calls) and the GL thread (which runs
// them and, on a software renderer, rasterises). The dialog's slot is redrawn every frame, as it is while
// the player moves over its rows. Run it as the screen tests run, e.g. with LP_NUM_THREADS=0 on llvmpipe,
// for the figure that bounds those tests.
#include "support/BenchScreens.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/LayoutSlots.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

bench::BenchScreens* g_screens = nullptr;

constexpr int32_t kCommandViewSlots[] = {LAYOUT_MAINBG,          LAYOUT_MAINMAP,
                                         LAYOUT_MAINMAP_FRAME,   LAYOUT_MAININFOHIDUKE_NEW,
                                         LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_MSG_LINE_01};
// The general list with several choices, the dialog most commands open.
constexpr int32_t kDialogSlots[] = {LAYOUT_BUSYOU_02_MUL};

void BM_DialogFrameCpu(benchmark::State& state) {
    const double msPerFrame = g_screens->MeasureFrameCpu(state, kDialogSlots, [](CScreenManager& screens) {
        for (int32_t slot : kCommandViewSlots)
            screens.ShowLayout(slot, true, false);
        for (int32_t ruler = 0; ruler < CMainMapLayer::kStateCount; ++ruler)
            screens.SetStateRulerColour(1, ruler, ruler % 8);
        for (int32_t slot : kDialogSlots)
            screens.ShowLayout(slot, true, false);
    });
    std::printf("render thread per dialog frame: %.3f\n", msPerFrame);
    std::printf("GL thread per dialog frame: %.3f\n", g_screens->glMsPerFrame);
}
BENCHMARK(BM_DialogFrameCpu)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunScreensBenchmarks(
        argc, argv, "bench_dialog_frame", "start-up to the command view",
        [](CScreenManager& screens) {
            for (int32_t slot : kCommandViewSlots)
                screens.ShowLayout(slot, true, false);
        },
        g_screens);
}
