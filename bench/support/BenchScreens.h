#pragma once
// The screens on the demo data set for the start-up and frame benchmarks: the engine, a window, the
// screen manager with its start-up layouts, and the render thread's CPU time per frame.
#include "GlThreadClock.h"
#include "app/program/CMainWindow.h"
#include "app/screen/CScreenManager.h"
#include "data/CArchiveGameDataServices.h"
#include "engine/system/CDX9System.h"
#include "platform/window/VideoSubsystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace bench {

// Seconds since this process started, from the kernel's record of its start.
double SecondsSinceProcessStart();
// CPU time of the calling thread in seconds.
double ThreadCpuSeconds();

struct BenchScreens {
    alignas(64) static inline uint8_t block[96u << 20];
    plume::CDX9System* system = nullptr;
    std::unique_ptr<platform::window::VideoSubsystem> video;
    std::unique_ptr<CMainWindow> window;
    CArchiveGameDataServices data;
    std::unique_ptr<CScreenManager> screens;
    // The render thread's CPU time at its last frame, and the sum over measured frames.
    std::atomic<double> lastCpu{0.0};
    std::atomic<double> frameCpu{0.0};
    // The GL thread's CPU per presented frame over the last MeasureFrameCpu, in ms (negative: unknown).
    double glMsPerFrame = -1.0;
    // The frames presented per second over the last MeasureIdleCpu.
    double idleFramesPerSecond = 0.0;

    // The engine, a window titled `title`, the graphics and the start-up layouts; false when any fails.
    bool Start(const char* title);
    void Stop();
    // Redraws and waits until a new frame has been presented.
    void WaitForNewFrame();
    // The whole process's CPU (every thread, the software renderer's among them) over two seconds of rest
    // after a new frame, the main thread doing the main loop's part of each frame, in percent of one core;
    // also the counter idle_percent.
    double MeasureIdleCpu(benchmark::State& state);
    // Runs the benchmark's frames: `prepare` once with the frame hook in place, then per iteration the
    // `slots` invalidated, redrawn and the render thread's CPU for the frame recorded. Returns the mean CPU
    // per frame in ms (also the counter cpu_ms_per_frame). The render thread only records the frame's GL
    // calls; the GL thread runs them, and its CPU per presented frame over the same frames is kept in
    // glMsPerFrame (also the counter gl_ms_per_frame).
    double MeasureFrameCpu(benchmark::State& state, std::span<const int32_t> slots,
                           const std::function<void(CScreenManager&)>& prepare);
};

// The benchmark program's main: starts the screens, lets `firstFrame` show what the first frame holds,
// prints `startupLabel` with the seconds from process start to that frame's presentation, then runs the
// registered benchmarks. `screens` is where the benchmarks find the running screens.
int RunScreensBenchmarks(int argc, char** argv, const char* title, const char* startupLabel,
                         const std::function<void(CScreenManager&)>& firstFrame, BenchScreens*& screens);

}  // namespace bench
