#pragma once
#include <cstdint>
#include <ctime>

namespace platform {

// Sleeps for the given milliseconds; Sleep(0) gives the rest of the time slice to another thread. Under a
// test clock a sleep moves that clock on by its length instead of waiting.
void Sleep(uint32_t milliseconds);

// Monotonic high-resolution counter. Returns false when no such counter is usable, as the engine's
// fallback to a millisecond clock expects.
bool QueryPerformanceFrequency(int64_t* ticksPerSecond);
bool QueryPerformanceCounter(int64_t* ticks);

// Milliseconds since the process started (monotonic), the fallback counter with frequency 1000.
int64_t MillisecondsSinceStart();

// Milliseconds on a monotonic clock, wrapping at 32 bits like the Win32 tick count.
uint32_t GetTickCount();

// The calendar time (what dates file names, saves and records): the system's real-time clock, or under a
// test clock started at its fixed reading a fixed date moved on with that clock.
timespec WallClockNow();
// True while the calendar is that fixed date.
bool IsCalendarFixed();

namespace testing {
// Makes QueryPerformanceFrequency and QueryPerformanceCounter report no high-resolution counter, so that
// the millisecond fallback can be exercised. For tests only.
void SetHighResolutionCounterAvailable(bool available);

// While it lives, every clock of this file reads a test clock that stands still unless a test moves it
// (Advance) or somebody sleeps (Sleep(n) moves it on by n ms at once), so waits, fades and frame pacing
// take no real time. It starts at the real counter's current value so readings never go backwards.
// One at a time.
class ScopedTestClock {
public:
    // Whose sleeps move the clock: anybody's, or (a program driven frame by frame from the thread that made
    // it, its time kept to what that thread does) only that thread's Sleep(0), a millisecond each, so that a
    // wait of its own spinning on the clock still ends. There every other sleep is real and leaves the clock
    // alone: a worker polling a queue, the render thread, and the making thread waiting on a worker's job.
    enum class Sleepers { AnyThread, MakingThread };
    // Where it starts: at the real counter's reading, or at a fixed reading (a run replayed from its seed in
    // another process). Fixed, what goes by the counter's own value and not only by the time between two
    // readings (an animation's phase, a process's milliseconds since its start) reads alike in every
    // process, and the calendar time is a fixed date. The fixed reading is the first multiple of
    // kFixedStartNanoseconds (about 463 days) past the real one, so no reading goes backwards.
    enum class Start { RealCounter, Fixed };
    static constexpr int64_t kFixedStartNanoseconds = 40'000'000'000'000'000;
    // The calendar time at a fixed start: 2026-01-01 00:00:00 UTC.
    static constexpr int64_t kFixedStartCalendarSeconds = 1'767'225'600;
    explicit ScopedTestClock(Sleepers sleepers = Sleepers::AnyThread, Start start = Start::RealCounter);
    ~ScopedTestClock();
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    void Advance(uint64_t milliseconds);
    void AdvanceNanoseconds(uint64_t nanoseconds);
    // Nanoseconds moved so far (by Advance and by sleeps).
    uint64_t Elapsed() const;
};
}  // namespace testing

}  // namespace platform
