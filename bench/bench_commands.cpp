// The command view on the demo data set: the render thread's CPU per frame with the main map, the date, the
// country panel, the message line and the command menu shown, and the time from a menu click (the moment
// the dispatch has the clicked button) to the presentation of the first frame drawn after the sub-menu it
// opens was shown. Goals: a frame under 4 ms of CPU, the click to its dialog under one frame (16.7 ms).
#include "support/BenchScreens.h"
#include "app/IMapStateOwners.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenFrameworkHost.h"
#include "app/screen/LayoutSlots.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "orvik_plume/IFrameworkHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

bench::BenchScreens* g_screens = nullptr;

constexpr int32_t kCommandViewSlots[] = {LAYOUT_MAINBG,          LAYOUT_MAINMAP,
                                         LAYOUT_MAINMAP_FRAME,   LAYOUT_MAININFOHIDUKE_NEW,
                                         LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_MSG_LINE_01,
                                         LAYOUT_MAINCOMMAND_NEW};

// A campaign's owners as the map asks for them: state s belongs to ruler s mod 8, so that the selected ruler's
// states pulse and flare as in a game.
class CBenchStateOwners : public IMapStateOwners {
public:
    bool IsCampaignLoaded() override { return true; }
    int32_t GetStateRuler(int32_t state) override {
        return state >= 0 && state < CMainMapLayer::kStateCount ? state % 8 : -1;
    }
    bool IsStateUnowned(int32_t) override { return false; }
};
CBenchStateOwners g_owners;

void ShowCommandView(CScreenManager& screens) {
    screens.SetMapStateOwners(&g_owners);
    // The clouds drift by pane animations, which the program steps with the map's effects.
    screens.SetFrameStep(CScreenManager::EFrameStep::PaneAnimations,
                         [&screens] { screens.StepPaneAnimationsWithMap(); });
    for (int32_t slot : kCommandViewSlots)
        screens.ShowLayout(slot, true, false);
    for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state)
        screens.SetStateRulerColour(1, state, state % 8);
    screens.SelectRulerOnMap(3);
    screens.EnableMapClouds(true);
}

// The command view at rest, as the user leaves it while thinking: the selected ruler's states pulse and
// flare and the clouds drift over the map; the whole process's CPU over two seconds, in percent of a core.
void BM_IdleCommandViewCpu(benchmark::State& state) {
    ShowCommandView(*g_screens->screens);
    std::printf("idle command view CPU, all threads, percent of a core: %.1f\n", g_screens->MeasureIdleCpu(state));
    std::printf("idle command view frames presented per second: %.1f\n", g_screens->idleFramesPerSecond);
}
BENCHMARK(BM_IdleCommandViewCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Every command view slot changes every frame (the worst case: the menu's hover, the date, the panel's
// figures and the message line all redrawn), with the map's clouds and the selected ruler's pulse stepping.
void BM_CommandViewFrameCpu(benchmark::State& state) {
    const double msPerFrame = g_screens->MeasureFrameCpu(state, kCommandViewSlots, ShowCommandView);
    std::printf("command view CPU per frame: %.3f\n", msPerFrame);
    std::printf("command view GL thread CPU per frame: %.3f\n", g_screens->glMsPerFrame);
}
BENCHMARK(BM_CommandViewFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// The misc group's sub-menu run as the dispatch runs it after a click: built, initialised, shown, and its
// modal loop's first frame pump, which returns once a frame begun after the sub-menu was shown has been
// presented. The sub-menu is then cancelled and the next click starts from the plain command view.
void BM_MenuClickToDialog(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    CScreenManager& screens = *g_screens->screens;
    ShowCommandView(screens);
    g_screens->WaitForNewFrame();
    commands::CDlgMainSubCommand* open = nullptr;
    Clock::time_point shown{};
    bool presented = false;
    CScreenFrameworkHost host(
        screens,
        [&] {
            screens.Redraw();
            const uint64_t target = screens.GetPresentedFrames() + 2;
            while (screens.GetPresentedFrames() < target)
                screens.WaitForPresentedFrame();
            if (!presented) {
                shown = Clock::now();
                presented = true;
            }
            if (open != nullptr)
                open->OnCancel();
        },
        [] { return false; }, nullptr, [](int32_t) { return std::string(); });
    orvik_plume::IFrameworkHost* previous = orvik_plume::SetFrameworkHost(&host);
    double total = 0.0;
    uint64_t frames = 0;
    for (auto _ : state) {
        presented = false;
        const uint64_t framesBefore = screens.GetPresentedFrames();
        const Clock::time_point clicked = Clock::now();
        {
            commands::CDlgMainSubCommand subMenu(LAYOUT_MAINCOMMAND_NEW_MISC, nullptr);
            open = &subMenu;
            subMenu.DoModal();
            open = nullptr;
        }
        const double seconds = std::chrono::duration<double>(shown - clicked).count();
        total += seconds;
        frames += screens.GetPresentedFrames() - framesBefore;
        state.SetIterationTime(seconds);
        g_screens->WaitForNewFrame();
    }
    orvik_plume::SetFrameworkHost(previous);
    const double ms = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["click_to_dialog_ms"] = ms;
    std::printf("menu click to dialog: %.3f\n", ms);
    // The same wait in presented frames (software drawing on a busy machine makes a frame long).
    std::printf("menu click to dialog in frames: %.2f\n",
                static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MenuClickToDialog)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunScreensBenchmarks(argc, argv, "bench_commands", "start-up to command view", ShowCommandView,
                                       g_screens);
}
