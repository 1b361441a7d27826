// The title on the demo data set: from process start to the first presented frame that shows the title's
// background and menu over the start-up slots, and the render thread's CPU time per frame while the title
// animates (the map under the menu with a pulsing, flaring state and its clouds, the title slots redrawn).
// Goals: start-up under 1 s, a frame under 4 ms of CPU.
#include "app/CMainWindow.h"
#include "app/CMainMapLayer.h"
#include "app/CScreenManager.h"
#include "data/CArchiveGameDataServices.h"
#include "engine/system/CDX9System.h"
#include "platform/window/VideoSubsystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (start time in clock ticks since boot); fields after the name start at 3.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 - started;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Screens {
    alignas(64) static inline uint8_t block[96u << 20];
    plume::CDX9System* system = nullptr;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<CMainWindow> window;
    CArchiveGameDataServices data;
    std::unique_ptr<CScreenManager> screens;
    // The render thread's CPU time at its last frame, and the sum over measured frames.
    std::atomic<double> lastCpu{0.0};
    std::atomic<double> frameCpu{0.0};

    bool Start() {
        plume::S_SYSTEM_CONFIG config;
        config.fileSystem.flags = 0;
        system = plume::CDX9System::Create(block, sizeof(block), &config);
        video = platform::window::VideoSubsystem::Start();
        if (system == nullptr || video == nullptr || !data.StartResourceArchive())
            return false;
        CMainWindow::Options options;
        options.title = "bench_title";
        window = CMainWindow::Create(options);
        if (window == nullptr)
            return false;
        screens = std::make_unique<CScreenManager>(
            [this](uint32_t resource, std::vector<uint8_t>& out) { return data.LoadArchiveResource(resource, out); });
        SGraphicsStartup startup;
        startup.window = window.get();
        return screens->StartGraphics(startup, "", "") == IScreenManager::EStart::Started &&
               screens->LoadStartupLayouts() == IScreenManager::EStart::Started;
    }
    void Stop() {
        if (screens != nullptr)
            screens->Shutdown();
        screens.reset();
        window.reset();
        data.ShutdownResourceArchive();
        video.reset();
        if (system != nullptr)
            system->Release();
    }
};

Screens* g_screens = nullptr;

constexpr int32_t kTitleSlots[] = {LAYOUT_TITLE_BG, LAYOUT_TITLE_MENU};

// One frame of the title: the map's highlight, flares and clouds step on the render thread (they redraw
// MAINMAP), the title slots change every frame, then the render thread's CPU for the frame.
void BM_TitleFrameCpu(benchmark::State& state) {
    CScreenManager& screens = *g_screens->screens;
    screens.SetFrameHook([] {
        const double now = ThreadCpuSeconds();
        g_screens->frameCpu.store(now - g_screens->lastCpu.load());
        g_screens->lastCpu.store(now);
    });
    screens.ShowLayout(LAYOUT_MAINMAP, true, false);
    for (int32_t state = 0; state < CMainMapLayer::kStateCount; ++state)
        screens.SetStateRulerColour(1, state, state % 8);
    screens.SelectStateOnMap(10);
    screens.SelectRulerOnMap(3);
    screens.EnableMapClouds(true);
    double total = 0.0;
    for (auto _ : state) {
        for (int32_t slot : kTitleSlots)
            screens.InvalidateSlot(slot);
        screens.Redraw();
        screens.WaitForPresentedFrame();
        screens.WaitForPresentedFrame();
        const double cpu = g_screens->frameCpu.load();
        total += cpu;
        state.SetIterationTime(cpu);
    }
    screens.SetFrameHook(nullptr);
    state.counters["cpu_ms_per_frame"] = total * 1000.0 / static_cast<double>(state.iterations());
    std::printf("title CPU per frame: %.3f\n", total * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TitleFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Screens screens;
    g_screens = &screens;
    if (!screens.Start()) {
        std::fprintf(stderr, "the screens cannot start on the demo data set\n");
        screens.Stop();
        return 1;
    }
    for (int32_t slot : kTitleSlots)
        screens.screens->ShowLayout(slot, true, false);
    screens.screens->Redraw();
    const uint64_t before = screens.screens->GetPresentedFrames();
    while (screens.screens->GetPresentedFrames() == before)
        screens.screens->WaitForPresentedFrame();
    std::printf("start-up to title: %.3f\n", SecondsSinceProcessStart());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screens.Stop();
    return 0;
}
