/*
 * Brings up the engine, window and screen manager for a benchmark program, times its first frame,
 * and measures CPU through clocks read in different places. Start builds the parts in order, Stop
 * takes them down in reverse, and the measuring methods need a successful Start between the two.
 * The idle measurement reads the process clock on the calling thread; the frame measurement takes
 * its figures from a hook that passes them through the atomics lastCpu and frameCpu.
 */
#include "BenchScreens.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace bench {

double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold spaces or parentheses, so only
    // the last one marks where the plain fields begin.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (start time in clock ticks since boot); fields after the name start at 3.
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    // The kernel counts the start time from boot with suspended time included, so the clock must
    // be BOOTTIME, not MONOTONIC. With 100 ticks a second, a start field of 123456 is 1234.56 s,
    // and a clock of 1235.06 s gives 0.5 s.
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

bool BenchScreens::Start(const char* title) {
    plume::S_SYSTEM_CONFIG config;
    config.fileSystem.flags = 0;
    system = plume::CDX9System::Create(block, sizeof(block), &config);
    video = platform::window::VideoSubsystem::Start();
    // A failure here or below leaves the parts already made in place; the caller must still call
    // Stop.
    if (system == nullptr || video == nullptr || !data.StartResourceArchive())
        return false;
    CMainWindow::Options options;
    options.title = title;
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

void BenchScreens::Stop() {
    // Start may have failed at any step, hence the null checks. The screens go before the window
    // and the archive because they were given a pointer to the one and a loader that reads the
    // other.
    if (screens != nullptr)
        screens->Shutdown();
    screens.reset();
    window.reset();
    data.ShutdownResourceArchive();
    video.reset();
    if (system != nullptr)
        system->Release();
}

void BenchScreens::WaitForNewFrame() {
    screens->Redraw();
    const uint64_t before = screens->GetPresentedFrames();
    while (screens->GetPresentedFrames() == before)
        screens->WaitForPresentedFrame();
}

double BenchScreens::MeasureIdleCpu(benchmark::State& state) {
    const auto processCpu = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    double percent = 0.0;
    for (auto _ : state) {
        WaitForNewFrame();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = processCpu();
        const uint64_t framesStart = screens->GetPresentedFrames();
        // The main loop's part of each frame, at its pace: the slots the map's animations changed are built
        // again and queued between two frames.
        constexpr auto kFrame = std::chrono::milliseconds(16);
        // Deadlines are counted from wallStart, so a slow pass does not shift the later ones. The
        // last deadline under two seconds is 1984 ms, which makes 124 passes.
        for (auto next = wallStart + kFrame; next < wallStart + std::chrono::seconds(2); next += kFrame) {
            screens->ApplyRenderThreadRequests();
            screens->Redraw();
            std::this_thread::sleep_until(next);
        }
        const double cpu = processCpu() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // Half a CPU second over two seconds of wall time gives 25; several busy threads can
        // exceed 100.
        percent = 100.0 * cpu / wall;
        idleFramesPerSecond = static_cast<double>(screens->GetPresentedFrames() - framesStart) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["idle_percent"] = percent;
    return percent;
}

double BenchScreens::MeasureFrameCpu(benchmark::State& state, std::span<const int32_t> slots,
                                     const std::function<void(CScreenManager&)>& prepare) {
    CScreenManager& manager = *screens;
    // The thread clock is cumulative, so a frame's cost is the difference between two successive
    // hook calls, which must come from the same thread.
    manager.SetFrameHook([this] {
        const double now = ThreadCpuSeconds();
        frameCpu.store(now - lastCpu.load());
        lastCpu.store(now);
    });
    prepare(manager);
    // The clock looks for its thread when constructed, so the graphics must already be running.
    const GlThreadClock glClock;
    const double glBefore = glClock.Seconds();
    const uint64_t framesBefore = manager.GetPresentedFrames();
    double total = 0.0;
    for (auto _ : state) {
        for (int32_t slot : slots)
            manager.InvalidateSlot(slot);
        manager.Redraw();
        manager.WaitForPresentedFrame();
        manager.WaitForPresentedFrame();
        const double cpu = frameCpu.load();
        total += cpu;
        state.SetIterationTime(cpu);
    }
    manager.SetFrameHook(nullptr);
    const double glAfter = glClock.Seconds();
    const uint64_t frames = manager.GetPresentedFrames() - framesBefore;
    // Divided by frames presented, not iterations, since one iteration waits for more than one
    // presentation.
    glMsPerFrame = glBefore >= 0.0 && glAfter >= 0.0 && frames > 0
                       ? (glAfter - glBefore) * 1000.0 / static_cast<double>(frames)
                       : -1.0;
    state.counters["gl_ms_per_frame"] = glMsPerFrame;
    const double msPerFrame = total * 1000.0 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = msPerFrame;
    return msPerFrame;
}

int RunScreensBenchmarks(int argc, char** argv, const char* title, const char* startupLabel,
                         const std::function<void(CScreenManager&)>& firstFrame, BenchScreens*& screens) {
    // The final 0 keeps a driver already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    BenchScreens running;
    screens = &running;
    if (!running.Start(title)) {
        std::fprintf(stderr, "the screens cannot start on the demo data set\n");
        running.Stop();
        return 1;
    }
    firstFrame(*running.screens);
    running.WaitForNewFrame();
    // Printed before the benchmark library is initialised, so its setup does not count as
    // start-up.
    std::printf("%s: %.3f\n", startupLabel, SecondsSinceProcessStart());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    running.Stop();
    screens = nullptr;
    return 0;
}

}  // namespace bench
