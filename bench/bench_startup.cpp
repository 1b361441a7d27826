// Start-up of the screens on the demo data set: from process start to the first presented frame of
// ROOT_LAYOUT (engine, window, device, layout system, ROOT_LAYOUT and the 34 start-up slots from the
// archive), and the render thread's CPU time per frame with the start-up slots shown and redrawn every
// frame. Goals: start-up under 1 s, a frame under 4 ms of CPU.
#include "app/CMainWindow.h"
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
        options.title = "bench_startup";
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

// One frame: every start-up slot changed and committed, then the render thread's CPU for the frame that
// draws them.
void BM_RenderFrameCpu(benchmark::State& state) {
    CScreenManager& screens = *g_screens->screens;
    screens.SetFrameHook([] {
        const double now = ThreadCpuSeconds();
        g_screens->frameCpu.store(now - g_screens->lastCpu.load());
        g_screens->lastCpu.store(now);
    });
    for (int32_t slot : kStartupSlots)
        screens.ShowLayout(slot, true, true);
    double total = 0.0;
    for (auto _ : state) {
        for (int32_t slot : kStartupSlots)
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
    std::printf("render CPU per frame: %.3f\n", total * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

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
    // The first frame that composes ROOT_LAYOUT after the start-up slots are in.
    screens.screens->ShowLayout(LAYOUT_MAINBG, true, false);
    screens.screens->Redraw();
    const uint64_t before = screens.screens->GetPresentedFrames();
    while (screens.screens->GetPresentedFrames() == before)
        screens.screens->WaitForPresentedFrame();
    std::printf("start-up to first frame: %.3f\n", SecondsSinceProcessStart());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    screens.Stop();
    return 0;
}
