#include "platform/base/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

namespace platform {
namespace {

std::atomic<bool> g_highResolutionAvailable{true};

using Monotonic = std::chrono::steady_clock;
const Monotonic::time_point g_processStart = Monotonic::now();

// The test clock: active flag, its reading (nanoseconds on the monotonic clock's scale) and where it began.
std::atomic<bool> g_testClockActive{false};
std::atomic<int64_t> g_testClockNow{0};
int64_t g_testClockStart = 0;
// The test clock began at its fixed reading (ScopedTestClock::Start::Fixed).
std::atomic<bool> g_testClockFixed{false};
// The thread whose sleeps move the test clock; none: every thread's do.
std::atomic<std::thread::id> g_testClockSleeper{};

int64_t NowNanoseconds() {
    if (g_testClockActive.load(std::memory_order_acquire))
        return g_testClockNow.load(std::memory_order_acquire);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Monotonic::now().time_since_epoch()).count();
}

}  // namespace

void Sleep(uint32_t milliseconds) {
    if (g_testClockActive.load(std::memory_order_acquire)) {
        const std::thread::id sleeper = g_testClockSleeper.load(std::memory_order_acquire);
        if (sleeper == std::thread::id{}) {
            g_testClockNow.fetch_add(int64_t{milliseconds} * 1'000'000, std::memory_order_acq_rel);
            std::this_thread::yield();
            return;
        }
        // Driven by its making thread, the clock moves a millisecond with each slice that thread gives up (its
        // own wait spinning on the clock, a fade stepped by the time passed, ends after as many turns in every
        // run); a longer sleep waits on another thread's work, which takes the machine's time, not the clock's.
        if (milliseconds == 0 && sleeper == std::this_thread::get_id()) {
            g_testClockNow.fetch_add(1'000'000, std::memory_order_acq_rel);
            std::this_thread::yield();
            return;
        }
    }
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool QueryPerformanceFrequency(int64_t* ticksPerSecond) {
    if (!g_highResolutionAvailable.load())
        return false;
    *ticksPerSecond = 1'000'000'000;
    return true;
}

bool QueryPerformanceCounter(int64_t* ticks) {
    if (!g_highResolutionAvailable.load())
        return false;
    *ticks = NowNanoseconds();
    return true;
}

int64_t MillisecondsSinceStart() {
    // From a fixed start the process counts as begun at the counter's zero: the same in every process, and
    // past any reading taken before the test clock (the fixed reading lies past the real one).
    if (g_testClockActive.load(std::memory_order_acquire) && g_testClockFixed.load(std::memory_order_acquire))
        return NowNanoseconds() / 1'000'000;
    const int64_t start =
        std::chrono::duration_cast<std::chrono::nanoseconds>(g_processStart.time_since_epoch()).count();
    return (NowNanoseconds() - start) / 1'000'000;
}

uint32_t GetTickCount() { return static_cast<uint32_t>(NowNanoseconds() / 1'000'000); }

bool IsCalendarFixed() {
    return g_testClockActive.load(std::memory_order_acquire) && g_testClockFixed.load(std::memory_order_acquire);
}

timespec WallClockNow() {
    if (g_testClockActive.load(std::memory_order_acquire) && g_testClockFixed.load(std::memory_order_acquire)) {
        const int64_t elapsed = g_testClockNow.load(std::memory_order_acquire) - g_testClockStart;
        timespec now{};
        const int64_t seconds = testing::ScopedTestClock::kFixedStartCalendarSeconds + elapsed / 1'000'000'000;
        now.tv_sec = static_cast<time_t>(seconds);
        now.tv_nsec = static_cast<long>(elapsed % 1'000'000'000);
        return now;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

namespace testing {
void SetHighResolutionCounterAvailable(bool available) { g_highResolutionAvailable.store(available); }

ScopedTestClock::ScopedTestClock(Sleepers sleepers, Start start) {
    g_testClockSleeper.store(sleepers == Sleepers::MakingThread ? std::this_thread::get_id() : std::thread::id{},
                             std::memory_order_release);
    g_testClockStart = NowNanoseconds();
    if (start == Start::Fixed)
        g_testClockStart = (g_testClockStart / kFixedStartNanoseconds + 1) * kFixedStartNanoseconds;
    g_testClockFixed.store(start == Start::Fixed, std::memory_order_release);
    g_testClockNow.store(g_testClockStart, std::memory_order_release);
    g_testClockActive.store(true, std::memory_order_release);
}

ScopedTestClock::~ScopedTestClock() {
    g_testClockActive.store(false, std::memory_order_release);
    g_testClockFixed.store(false, std::memory_order_release);
    g_testClockSleeper.store(std::thread::id{}, std::memory_order_release);
}

void ScopedTestClock::Advance(uint64_t milliseconds) { AdvanceNanoseconds(milliseconds * 1'000'000); }

void ScopedTestClock::AdvanceNanoseconds(uint64_t nanoseconds) {
    g_testClockNow.fetch_add(static_cast<int64_t>(nanoseconds), std::memory_order_acq_rel);
}

uint64_t ScopedTestClock::Elapsed() const {
    return static_cast<uint64_t>(g_testClockNow.load(std::memory_order_acquire) - g_testClockStart);
}
}  // namespace testing

}  // namespace platform
