/*
 * Exercises threads made by CDX9System: they stay parked until Start, run an entry function on the
 * caller's user data, pass its return value to Join and live as reference-counted blocks in the
 * system allocator. The user data sits on the test's stack, so a test has to see the thread finish
 * with it before returning. A used block count of zero serves as the proof that thread objects and
 * locks were given back.
 */
#include "engine/system/CDX9CriticalSection.h"
#include "engine/system/CDX9SimpleThread.h"
#include "engine/system/CDX9System.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using test_support::ScopedEngineSystem;

struct Probe {
    // Atomic because the test reads it while the thread is alive. The plain fields need no such
    // care: result is set before the thread exists and name is read after Join.
    std::atomic<bool> ran{false};
    std::string name;
    int result = 0;
};

int RecordAndReturn(plume::CDX9SimpleThread* thread, void* userData) {
    auto* probe = static_cast<Probe*>(userData);
    // On Linux the name call fails for buffers under 16 bytes. The zero fill keeps the text
    // terminated even if the call fails.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    probe->name = name;
    probe->ran = true;
    (void)thread;
    return probe->result;
}

TEST(EngineThread, RunsOnlyAfterTheStartEventAndJoinsWithItsResult) {
    ScopedEngineSystem system;
    Probe probe;
    probe.result = 77;
    plume::CDX9SimpleThread* thread =
        system->CreateThread(RecordAndReturn, &probe, 0x10000, plume::THREAD_PRIORITY_LEVEL_NORMAL, 0, "Worker");
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(system->GetAllocator()->GetBlockAttribute(thread)->UsageTag(), plume::USAGE_TAG_SYSTEM);
    EXPECT_STREQ(thread->GetName(), "Worker");
    EXPECT_NE(thread->GetThreadId(), 0u);

    // Gives a thread that ignored its start event time to set the flag; without the pause the
    // check could pass just because the thread had not been scheduled yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(probe.ran) << "the thread ran before its start event";

    thread->Start();
    EXPECT_EQ(thread->Join(), 77u);
    EXPECT_TRUE(probe.ran);
    EXPECT_EQ(probe.name, "Worker");
    // Join on an ended thread answers at once with the same code.
    EXPECT_EQ(thread->Join(), 77u);
    thread->Release();
    // The running thread holds a reference of its own, so zero blocks here means that both it and
    // the creator have let go.
    EXPECT_EQ(system->GetAllocator()->GetUsedBlockCount(), 0);
}

TEST(EngineThread, UnnamedThreadsRunToo) {
    ScopedEngineSystem system;
    Probe probe;
    plume::CDX9SimpleThread* thread = system->CreateThread(RecordAndReturn, &probe, 0, 3, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_FALSE(thread->HasName());
    EXPECT_EQ(thread->GetName(), nullptr);
    thread->Start();
    EXPECT_EQ(thread->Join(), 0u);
    EXPECT_TRUE(probe.ran);
    thread->Release();
}

TEST(EngineThread, LevelsMapToTheSevenPriorities) {
    // The outer values are the Win32 idle and time-critical priorities, hence the jumps from -2 to
    // -15 and from 2 to 15.
    const int expected[7] = {-15, -2, -1, 0, 1, 2, 15};
    for (int level = 0; level < 7; ++level)
        EXPECT_EQ(plume::CDX9System::Win32PriorityOfLevel(level), expected[level]) << level;

    ScopedEngineSystem system;
    Probe probe;
    // The fourth argument is the level: 1 picks the second table entry, -2.
    plume::CDX9SimpleThread* thread = system->CreateThread(RecordAndReturn, &probe, 0, 1, 0, "Low");
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetWin32Priority(), -2);
    thread->Start();
    thread->Join();
    thread->Release();
}

// Counts wakes; -1 until the thread has begun, so that the test never sets the event twice before a wait.
int WaitForThreeWakes(plume::CDX9SimpleThread* thread, void* userData) {
    auto* wakes = static_cast<std::atomic<int>*>(userData);
    *wakes = 0;
    for (int i = 0; i < 3; ++i) {
        thread->GetStartEvent().Wait();
        ++*wakes;
    }
    return 3;
}

TEST(EngineThread, StartEventServesAsTheWakeEventAfterwards) {
    ScopedEngineSystem system;
    std::atomic<int> wakes{-1};
    plume::CDX9SimpleThread* thread = system->CreateThread(WaitForThreeWakes, &wakes, 0, 3, 0, "Waker");
    ASSERT_NE(thread, nullptr);
    thread->Start();
    // Round i waits until i wakes are counted before it sets the event again. Two sets ahead of
    // one wait could merge into a single wake, and the thread would then wait forever for its
    // third.
    for (int i = 0; i < 3; ++i) {
        while (wakes.load() < i)
            std::this_thread::yield();
        thread->GetStartEvent().Set();
    }
    EXPECT_EQ(thread->Join(), 3u);
    EXPECT_EQ(wakes.load(), 3);
    thread->Release();
}

// The pause makes it likely that the creator's Release comes first, which leaves the thread
// holding the last reference.
int Slow(plume::CDX9SimpleThread*, void* userData) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    static_cast<std::atomic<bool>*>(userData)->store(true);
    return 5;
}

TEST(EngineThread, CreatorMayDropItsReferenceAtOnce) {
    ScopedEngineSystem system;
    std::atomic<bool> done{false};
    plume::CDX9SimpleThread* thread = system->CreateThread(Slow, &done, 0, 3, 0, "Orphan");
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetRefCount(), 2);  // the creator's and the running thread's
    thread->Start();
    // From here on the thread object may vanish at any moment, so the pointer must not be used
    // again; the loops below watch the flag and the allocator instead.
    thread->Release();
    while (!done.load())
        std::this_thread::yield();
    // The thread drops the last reference itself and frees its object.
    while (system->GetAllocator()->GetUsedBlockCount() != 0)
        std::this_thread::yield();
}

struct Shared {
    plume::CDX9CriticalSection* section;
    // Deliberately not atomic: the section alone protects it, so a lock that fails to exclude
    // would show up as lost increments.
    int64_t counter = 0;
};

int Hammer(plume::CDX9SimpleThread*, void* userData) {
    auto* shared = static_cast<Shared*>(userData);
    auto* allocator = plume::CDX9System::GetInstance()->GetAllocator();
    for (int i = 0; i < 2000; ++i) {
        // Taken outside the section so that the reference count itself is contended; the Release
        // at the end of the pass balances it.
        shared->section->AddRef();
        shared->section->Enter();
        ++shared->counter;
        shared->section->Leave();
        // The sizes cycle through 16, 40, 64 and so on up to 160 bytes, so the threads keep
        // requesting and freeing blocks of different sizes.
        void* p = allocator->Allocate(16 + (i % 7) * 24, nullptr);
        allocator->Free(p);
        shared->section->Release();
    }
    return 0;
}

TEST(EngineLocks, ReferenceAllocatorAndSectionLocksHoldUnderContention) {
    ScopedEngineSystem system;
    Shared shared{system->CreateCriticalSection()};
    std::vector<plume::CDX9SimpleThread*> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(system->CreateThread(Hammer, &shared, 0, 3, 0, "Hammer"));
    for (auto* thread : threads)
        thread->Start();
    for (auto* thread : threads) {
        thread->Join();
        thread->Release();
    }
    // 4 threads x 2000 passes. The reference left over is the one from CreateCriticalSection.
    EXPECT_EQ(shared.counter, 8000);
    EXPECT_EQ(shared.section->GetRefCount(), 1);
    shared.section->Release();
    EXPECT_EQ(system->GetAllocator()->GetUsedBlockCount(), 0);
}

}  // namespace
