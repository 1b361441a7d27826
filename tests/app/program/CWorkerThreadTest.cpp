/*
 * Checks a worker thread that sleeps until it is woken and then runs its job. Tests start it with
 * a job, wake it, wait for it to become idle and stop it, counting the runs in atomics because the
 * job runs on another thread. Start needs the engine system, which the fixture provides and the
 * last test leaves out on purpose.
 */
#include "runtime/CWorkerThread.h"
#include "platform/base/Event.h"
#include "support/ScopedEngineSystem.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class CWorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(m_system.get(), nullptr); }
    test_support::ScopedEngineSystem m_system;
};

TEST_F(CWorkerThreadTest, StopWithoutAThreadDoesNothing) {
    CWorkerThread worker;
    worker.Stop();
    worker.Wake();  // no thread to wake: ignored
    EXPECT_TRUE(worker.IsIdle());
    EXPECT_FALSE(worker.IsStarted());
}

TEST_F(CWorkerThreadTest, StartedButNeverWokenEndsWithoutRunningTheJob) {
    // The counter is declared before the worker, so it is destroyed after it and the job cannot
    // refer to a counter that is gone.
    std::atomic<int> runs{0};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([&] { ++runs; }, "TestWorker", 0, 3, 0));
    EXPECT_TRUE(worker.IsIdle());
    worker.Stop();
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(worker.IsStarted());
}

TEST_F(CWorkerThreadTest, EachWakeRunsTheJobOnce) {
    std::atomic<int> runs{0};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([&] { ++runs; }, "TestWorker", 0, 3, 0));
    for (int i = 1; i <= 5; ++i) {
        worker.Wake();
        // Wake must mark the worker as busy before it returns. Otherwise this wait could end
        // before the job had begun and the count would be one short.
        worker.WaitUntilIdle();
        EXPECT_EQ(runs.load(), i);
    }
    // Wakes in quick succession are not merged.
    for (int i = 0; i < 200; ++i)
        worker.Wake();
    worker.WaitUntilIdle();
    // The 5 single wakes and the 200 in a row make 205 runs, so pending wakes must be counted and
    // not kept as a single flag.
    EXPECT_EQ(runs.load(), 205);
    worker.Stop();
    EXPECT_EQ(runs.load(), 205);
}

TEST_F(CWorkerThreadTest, NeverIdleWhileAJobRunsEvenWhenWokenDuringIt) {
    // An auto-reset event lets one wait through for each Set, so the second job blocks on its own
    // release and the second wait on entered needs the second job.
    platform::Event entered(platform::Event::ResetMode::Auto);
    platform::Event release(platform::Event::ResetMode::Auto);
    std::atomic<int> runs{0};
    std::atomic<int> idleInsideJob{0};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start(
        [&] {
            if (worker.IsIdle())
                ++idleInsideJob;
            ++runs;
            entered.Set();
            release.Wait();
            if (worker.IsIdle())
                ++idleInsideJob;
        },
        "TestWorker", 0, 3, 0));

    worker.Wake();
    // The limit on the wait turns a worker that never starts its job into a failed test instead of
    // one that hangs.
    ASSERT_TRUE(entered.Wait(10000));
    EXPECT_FALSE(worker.IsIdle());
    worker.Wake();  // arrives while the first job runs
    release.Set();

    // The second job starts without the worker ever reporting idle in between.
    ASSERT_TRUE(entered.Wait(10000));
    EXPECT_FALSE(worker.IsIdle());
    release.Set();
    worker.WaitUntilIdle();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_EQ(idleInsideJob.load(), 0);
    worker.Stop();
}

TEST_F(CWorkerThreadTest, StopWaitsForTheRunningJob) {
    platform::Event entered(platform::Event::ResetMode::Auto);
    std::atomic<bool> finished{false};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start(
        [&] {
            entered.Set();
            // The atomic counter keeps the loop from being dropped as work without effect, so the
            // job is likely to be still running when Stop is called.
            std::atomic<int> spin{0};
            while (spin.fetch_add(1) < 2000000) {
            }
            finished = true;
        },
        nullptr, 0, 3, 0));
    worker.Wake();
    // Stop is called only after the job has begun, since a job that has not started yet would not
    // show that Stop waits.
    ASSERT_TRUE(entered.Wait(10000));
    worker.Stop();
    EXPECT_TRUE(finished.load());
}

TEST(CWorkerThreadNoSystemTest, StartFailsWithoutTheEngineSystem) {
    CWorkerThread worker;
    EXPECT_FALSE(worker.Start([] {}, "x", 0, 3, 0));
    EXPECT_TRUE(worker.IsIdle());
}

}  // namespace
