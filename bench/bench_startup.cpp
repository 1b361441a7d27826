// Start-up of the screens on the demo data set: from process start to the first presented frame of
// ROOT_LAYOUT (engine, window, device, layout system, ROOT_LAYOUT and the 34 start-up slots from the
// archive), and the render thread's CPU time per frame with the start-up slots shown and redrawn every
// frame. Goals: start-up under 1 s, a frame under 4 ms of CPU. Then the title's slots are shown over them and
// the program's own peak heap use up to that frame is printed: the engine allocator's peak and the C++ heap's
// (counted by this program's replacement of the global operator new and delete; the graphics driver's own
// allocations go through malloc and are not counted). Goal: under 64 MB.
#include "support/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The C++ heap in use and its peak, in bytes as the allocator hands them out.
std::atomic<size_t> g_heapInUse{0};
std::atomic<size_t> g_heapPeak{0};

void* CountedAllocate(size_t size, size_t alignment) {
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size == 0 ? 1 : size)
                  : std::aligned_alloc(alignment, (std::max<size_t>(size, 1) + alignment - 1) / alignment * alignment);
    if (p == nullptr)
        return nullptr;
    const size_t now = g_heapInUse.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t peak = g_heapPeak.load();
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void CountedFree(void* p) {
    if (p == nullptr)
        return;
    g_heapInUse.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

void* AllocateOrThrow(size_t size, size_t alignment) {
    if (void* p = CountedAllocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

bench::BenchScreens* g_screens = nullptr;

constexpr int32_t kHeapTitleSlots[] = {LAYOUT_TITLE_BG, LAYOUT_TITLE_MENU};

// The title over the start-up slots, one frame presented: the peak heap use up to then.
void BM_HeapAtTitle(benchmark::State& state) {
    CScreenManager& screens = *g_screens->screens;
    for (auto _ : state) {
        for (int32_t slot : kHeapTitleSlots)
            screens.ShowLayout(slot, true, false);
        g_screens->WaitForNewFrame();
    }
    const double engineMb = g_screens->system != nullptr && g_screens->system->GetAllocator() != nullptr
                                ? g_screens->system->GetAllocator()->GetPeakUsedSize() / 1048576.0
                                : 0.0;
    const double heapMb = static_cast<double>(g_heapPeak.load()) / 1048576.0;
    state.counters["engine_mb"] = engineMb;
    state.counters["cpp_heap_mb"] = heapMb;
    for (int32_t slot : kHeapTitleSlots)
        screens.ShowLayout(slot, false, false);
    std::printf("heap at title: %.1f (engine allocator %.1f, C++ heap %.1f)\n", engineMb + heapMb, engineMb, heapMb);
}
BENCHMARK(BM_HeapAtTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame: every start-up slot changed and committed, then the render thread's CPU for the frame that
// draws them.
void BM_RenderFrameCpu(benchmark::State& state) {
    const double msPerFrame = g_screens->MeasureFrameCpu(state, kStartupSlots, [](CScreenManager& screens) {
        for (int32_t slot : kStartupSlots)
            screens.ShowLayout(slot, true, true);
    });
    std::printf("render CPU per frame: %.3f\n", msPerFrame);
    std::printf("GL thread CPU per frame: %.3f\n", g_screens->glMsPerFrame);
}
BENCHMARK(BM_RenderFrameCpu)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

// The C++ heap of this program, counted.
void* operator new(size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, 0); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<size_t>(a)); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<size_t>(a));
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<size_t>(a));
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(p); }

int main(int argc, char** argv) {
    // The first frame that composes ROOT_LAYOUT after the start-up slots are in.
    return bench::RunScreensBenchmarks(
        argc, argv, "bench_startup", "start-up to first frame",
        [](CScreenManager& screens) { screens.ShowLayout(LAYOUT_MAINBG, true, false); }, g_screens);
}
