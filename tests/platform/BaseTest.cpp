/*
 * Checks the platform layer's events, threads, interlocked operations, critical section, clocks
 * and global memory. Tests that run threads join or wait for them before reading the final
 * results, so those do not depend on scheduling. The clock tests replace the clock or take its
 * counter away for a while, and later tests read the same clock. ScopedTestClock therefore gives
 * the real one back at the end of its scope, while the counter switch is set back by hand.
 */
#include "platform/base/Clock.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Event.h"
#include "platform/base/GlobalMemory.h"
#include "platform/base/Interlocked.h"
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using platform::Event;

TEST(Event, AutoResetReleasesOneWaitThenClears) {
    Event event(Event::ResetMode::Auto);
    // A wait of 0 polls and returns at once.
    EXPECT_FALSE(event.Wait(0));
    event.Set();  // set before anybody waits: not lost
    // IsSet looks without consuming; it is the successful wait after it that clears an auto-reset
    // event.
    EXPECT_TRUE(event.IsSet());
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(10));
}

TEST(Event, ManualResetStaysSetForEveryWaiterUntilReset) {
    Event event(Event::ResetMode::Manual);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back([&] {
            event.Wait();
            ++released;
        });
    // A thread may reach its Wait before or after this call. Both ways it gets through, because a
    // manual event stays set until Reset.
    event.Set();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 3);
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
}

TEST(Event, InitiallySetEventsAreSet) {
    Event manual(Event::ResetMode::Manual, true);
    EXPECT_TRUE(manual.Wait(0));
    Event automatic(Event::ResetMode::Auto, true);
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
}

// Thread entry that returns the new count, so a first run ends with exit code 1, which cannot be
// confused with a default of 0.
uint32_t AddOne(void* argument) {
    return static_cast<uint32_t>(++*static_cast<std::atomic<int>*>(argument));
}

TEST(Thread, CreatedSuspendedRunsAfterResumeAndKeepsItsExitCode) {
    std::atomic<int> runs{0};
    auto thread = platform::Thread::CreateSuspended(AddOne, &runs, 64 * 1024);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(thread->GetId(), 0u);
    // The thread is still suspended, so the wait runs out after 20 ms and the exit code reads as
    // STILL_ACTIVE.
    EXPECT_FALSE(thread->Wait(20));
    EXPECT_EQ(thread->GetExitCode(), platform::Thread::STILL_ACTIVE);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_TRUE(thread->Resume());
    // A thread is resumed once; the second call finds nothing to do and answers false.
    EXPECT_FALSE(thread->Resume());
    // Waiting for the end comes first: before it, neither the exit code nor the count would be
    // settled.
    EXPECT_TRUE(thread->Wait(platform::INFINITE_WAIT));
    EXPECT_EQ(thread->GetExitCode(), 1u);
    EXPECT_EQ(runs.load(), 1);
}

TEST(Thread, DestroyingANeverResumedThreadDoesNotRunIt) {
    std::atomic<int> runs{0};
    {
        auto thread = platform::Thread::CreateSuspended(AddOne, &runs, 0);
        ASSERT_NE(thread, nullptr);
    }
    // Gives a thread that was started by mistake the time to show itself before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs.load(), 0);
}

TEST(Thread, TinyStackSizesAreRaisedToTheMinimum) {
    std::atomic<int> runs{0};
    // No thread could run on 16 bytes of stack, yet this one has to be created and do its work.
    auto thread = platform::Thread::CreateSuspended(AddOne, &runs, 16);
    ASSERT_NE(thread, nullptr);
    thread->Resume();
    thread->Wait(platform::INFINITE_WAIT);
    EXPECT_EQ(runs.load(), 1);
}

// Increment and decrement return the new value, while the exchanges return the old one. The value
// goes 5, 6, 5, 9, 12 and, after the compare that matches, 1. In the compare the new value is
// passed before the one to compare with.
TEST(Interlocked, OperationsReturnWhatTheirNamesPromise) {
    int32_t value = 5;
    EXPECT_EQ(platform::InterlockedIncrement(&value), 6);
    EXPECT_EQ(platform::InterlockedDecrement(&value), 5);
    EXPECT_EQ(platform::InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(platform::InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(platform::InterlockedCompareExchange(&value, 1, 7), 12);  // no match: unchanged
    EXPECT_EQ(value, 12);
    EXPECT_EQ(platform::InterlockedCompareExchange(&value, 1, 12), 12);  // match: swapped
    EXPECT_EQ(platform::InterlockedRead(&value), 1);
}

TEST(Interlocked, BusyFlagAdmitsOneOwnerAtATime) {
    int32_t busy = 0;
    // Plain ints, protected by nothing but the busy flag: if two threads got in together,
    // maxInside could reach 2 or an entry could be lost.
    int inside = 0, maxInside = 0, entries = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // The count moves on only after a successful entry, so each thread gets in exactly
            // 1000 times and the total is 4 * 1000.
            for (int i = 0; i < 1000;) {
                // A result of 0 means that the flag was free and now belongs to this thread.
                // Otherwise the thread gives up its slice and tries again.
                if (platform::InterlockedCompareExchange(&busy, 1, 0) != 0) {
                    platform::Sleep(0);
                    continue;
                }
                maxInside = std::max(maxInside, ++inside);
                ++entries;
                --inside;
                // Frees the flag, and has to stay after the last use of the shared counters.
                platform::InterlockedExchange(&busy, 0);
                ++i;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(maxInside, 1);
    EXPECT_EQ(entries, 4000);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
    platform::CriticalSection section;
    section.Enter();
    // The owner may enter again, but each entry needs its own Leave, hence the two below.
    EXPECT_TRUE(section.TryEnter());
    std::atomic<bool> otherGotIn{false};
    // Tried on another thread, because the owner itself would get in. If the attempt succeeds the
    // thread leaves again, so that the section is not held by a thread that has ended.
    std::thread other([&] { otherGotIn = section.TryEnter(); if (otherGotIn) section.Leave(); });
    other.join();
    EXPECT_FALSE(otherGotIn);
    section.Leave();
    section.Leave();
    std::thread again([&] { otherGotIn = section.TryEnter(); if (otherGotIn) section.Leave(); });
    again.join();
    EXPECT_TRUE(otherGotIn);
}

TEST(Clock, CountersAreMonotonicAndFallbackIsReported) {
    int64_t frequency = 0, a = 0, b = 0;
    ASSERT_TRUE(platform::QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(platform::QueryPerformanceCounter(&a));
    platform::Sleep(2);
    ASSERT_TRUE(platform::QueryPerformanceCounter(&b));
    EXPECT_GT(b, a);
    const uint32_t t0 = platform::GetTickCount();
    platform::Sleep(5);
    // The unsigned difference stays right even when the tick count wraps to 0. One millisecond
    // less than the sleep is accepted, as ticks are whole milliseconds.
    EXPECT_GE(platform::GetTickCount() - t0, 4u);

    // This holds until it is set back below. The checks in between are EXPECTs, because a failed
    // ASSERT would leave the test without restoring the counter.
    platform::testing::SetHighResolutionCounterAvailable(false);
    EXPECT_FALSE(platform::QueryPerformanceFrequency(&frequency));
    EXPECT_FALSE(platform::QueryPerformanceCounter(&a));
    platform::testing::SetHighResolutionCounterAvailable(true);
}

TEST(Clock, TestClockStandsStillUntilMovedAndSleepsTakeNoRealTime) {
    const auto realStart = std::chrono::steady_clock::now();
    {
        platform::testing::ScopedTestClock clock;
        int64_t a = 0, b = 0;
        ASSERT_TRUE(platform::QueryPerformanceCounter(&a));
        const uint32_t tick0 = platform::GetTickCount();
        const int64_t since0 = platform::MillisecondsSinceStart();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // real time passing moves nothing
        ASSERT_TRUE(platform::QueryPerformanceCounter(&b));
        EXPECT_EQ(b, a);
        EXPECT_EQ(platform::GetTickCount(), tick0);

        platform::Sleep(60000);  // a minute, at once
        clock.Advance(500);
        ASSERT_TRUE(platform::QueryPerformanceCounter(&b));
        // 60000 ms slept and 500 ms advanced, in nanoseconds.
        EXPECT_EQ(b - a, 60'500'000'000);
        EXPECT_EQ(platform::GetTickCount() - tick0, 60500u);
        EXPECT_EQ(platform::MillisecondsSinceStart() - since0, 60500);
        EXPECT_EQ(clock.Elapsed(), 60'500'000'000u);
    }
    // Half the minute that was slept, a bound that a real sleep would break even on a fast
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(30));
    int64_t c = 0, d = 0;
    ASSERT_TRUE(platform::QueryPerformanceCounter(&c));
    platform::Sleep(2);
    ASSERT_TRUE(platform::QueryPerformanceCounter(&d));
    EXPECT_GT(d, c);  // the real counter runs again
}

TEST(Clock, ATestClockDrivenByItsMakingThreadMovesOnlyWithThatThreadsGivenUpSlices) {
    platform::testing::ScopedTestClock clock(platform::testing::ScopedTestClock::Sleepers::MakingThread);
    const uint32_t tick0 = platform::GetTickCount();
    // Another thread's sleeps (a worker polling, the render thread) are real and leave the clock alone.
    const auto realStart = std::chrono::steady_clock::now();
    std::thread other([] {
        for (int i = 0; i < 5; ++i) {
            platform::Sleep(2);
            platform::Sleep(0);
        }
    });
    other.join();
    // Five sleeps of 2 ms take at least 10 ms of real time; the sleeps of 0 add nothing that can
    // be counted on.
    EXPECT_GE(std::chrono::steady_clock::now() - realStart, std::chrono::milliseconds(10));
    EXPECT_EQ(platform::GetTickCount(), tick0);
    // Its own wait on a worker's job is real too; each slice it gives up counts a millisecond, so a wait that
    // spins on the clock ends.
    platform::Sleep(3);
    EXPECT_EQ(platform::GetTickCount(), tick0);
    // With 1 ms for each Sleep(0) the loop needs exactly 40 turns. The advance of 16 after it
    // brings the total to 40 + 16 = 56.
    const uint32_t until = tick0 + 40;
    int turns = 0;
    while (platform::GetTickCount() < until) {
        platform::Sleep(0);
        ++turns;
    }
    EXPECT_EQ(turns, 40);
    clock.Advance(16);
    EXPECT_EQ(platform::GetTickCount() - tick0, 56u);
}

// What each reading of a test clock started at its fixed reading gives, a little after it began.
struct SFixedReadings {
    int64_t counter = 0;
    uint32_t tick = 0;
    int64_t sinceStart = 0;
    timespec calendar{};
};

// Makes a test clock, reads it and drops it within one call, so two calls start independently of
// each other.
SFixedReadings ReadFixedClock() {
    using platform::testing::ScopedTestClock;
    ScopedTestClock clock(ScopedTestClock::Sleepers::MakingThread, ScopedTestClock::Start::Fixed);
    clock.Advance(2'080);
    // Counts as one slice given up by the making thread and adds 1 ms: 2080 + 1 = 2081 ms since
    // the start.
    platform::Sleep(0);
    SFixedReadings read;
    EXPECT_TRUE(platform::QueryPerformanceCounter(&read.counter));
    read.tick = platform::GetTickCount();
    read.sinceStart = platform::MillisecondsSinceStart();
    read.calendar = platform::WallClockNow();
    return read;
}

// A run replayed in another process starts its clock at another real moment: from the fixed reading every
// clock of the platform reads the same, the counter's own value included (what an animation's phase goes by),
// and the calendar is the fixed date moved on with the clock; no reading goes back from a real one before.
TEST(Clock, ATestClockStartedAtItsFixedReadingReadsAlikeWhenEverItStarts) {
    int64_t realBefore = 0;
    ASSERT_TRUE(platform::QueryPerformanceCounter(&realBefore));
    const int64_t realSinceStart = platform::MillisecondsSinceStart();
    const SFixedReadings first = ReadFixedClock();
    // Lets real time pass between the two runs, so equal readings cannot come from starting at the
    // same moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const SFixedReadings second = ReadFixedClock();
    EXPECT_EQ(first.counter, second.counter);
    EXPECT_EQ(first.tick, second.tick);
    EXPECT_EQ(first.sinceStart, second.sinceStart);
    EXPECT_EQ(first.calendar.tv_sec, second.calendar.tv_sec);
    EXPECT_EQ(first.calendar.tv_nsec, second.calendar.tv_nsec);
    EXPECT_GT(first.counter, realBefore);
    EXPECT_GT(first.sinceStart, realSinceStart);
    // The counter starts at a whole multiple of the fixed start, so the remainder is the 2081 ms
    // that have passed since. The calendar shows the same time as 2 seconds and 81'000'000
    // nanoseconds.
    EXPECT_EQ(first.counter % platform::testing::ScopedTestClock::kFixedStartNanoseconds, 2'081'000'000);
    EXPECT_EQ(first.calendar.tv_sec, platform::testing::ScopedTestClock::kFixedStartCalendarSeconds + 2);
    EXPECT_EQ(first.calendar.tv_nsec, 81'000'000);

    // Started at the real reading, or with none, the calendar is the system's.
    const std::time_t system = std::time(nullptr);
    {
        platform::testing::ScopedTestClock clock;
        EXPECT_LE(std::abs(platform::WallClockNow().tv_sec - system), 5);
    }
    EXPECT_LE(std::abs(platform::WallClockNow().tv_sec - system), 5);
}

TEST(GlobalMemory, BlocksAreAlignedAndZeroedOnRequest) {
    // The size is large enough to span many memory pages, and the check below goes through to the
    // last byte.
    platform::GlobalBlock block = platform::MakeGlobalBlock(platform::GMEM_ZEROINIT, 100000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % 16, 0u);
    const auto* bytes = static_cast<const uint8_t*>(block.get());
    EXPECT_TRUE(std::all_of(bytes, bytes + 100000, [](uint8_t b) { return b == 0; }));
}

}  // namespace
