// The main thread's turn: a watcher on another thread reads only while the main thread waits for a frame,
// sees what the main thread wrote before that wait, and a wait inside a wait gives the turn up once.
#include "app/program/CFramePacer.h"
#include "app/program/CMainThreadTurn.h"
#include "app/program/ProgramMain.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// Waits up to five seconds for `ready`, under `lock`.
template <typename Ready>
bool WaitFor(std::mutex& lock, std::condition_variable& signal, Ready ready) {
    std::unique_lock<std::mutex> held(lock);
    return signal.wait_for(held, std::chrono::seconds(5), ready);
}

}  // namespace

TEST(MainThreadTurn, AWatcherReadsOnlyWhileTheMainThreadWaitsForAFrame) {
    CMainThreadTurn turn;
    std::optional<CMainThreadTurn::CHeld> held(std::in_place, &turn);
    int state = 0;  // what the main thread changes; plain, as the running game is
    std::mutex signalLock;
    std::condition_variable signal;
    bool watcherRead = false;
    int seen = -1;
    std::atomic<bool> triedBefore{false};
    std::atomic<bool> gotBefore{true};
    std::thread watcher([&] {
        gotBefore.store(turn.Watch().try_lock());
        if (gotBefore.load())
            turn.Watch().unlock();
        triedBefore.store(true);
        std::lock_guard look(turn.Watch());
        seen = state;
        std::lock_guard<std::mutex> lock(signalLock);
        watcherRead = true;
        signal.notify_all();
    });
    while (!triedBefore.load())
        std::this_thread::yield();
    EXPECT_FALSE(gotBefore.load()) << "the turn is the main thread's between its waits";
    state = 1;
    CFramePacer pacer;
    pacer.SetTurn(&turn);
    bool readDuringWait = false;
    pacer.SetPresentWait([&] {
        readDuringWait = WaitFor(signalLock, signal, [&] { return watcherRead; });
        return true;
    });
    pacer.WaitForNextFrame();
    state = 2;
    held.reset();  // a watcher that never got in gets in now, and sees 2
    watcher.join();
    EXPECT_TRUE(readDuringWait);
    EXPECT_EQ(seen, 1);
}

TEST(MainThreadTurn, AWatcherWaitingForTheTurnGetsItEvenWhenTheFrameIsOverAtOnce) {
    // On a loaded machine the watcher woken when the turn is given up may run only after the main thread's wait
    // is over; the turn taken straight back would shut him out frame after frame. Here the frames take no time
    // at all, the worst case: each one must still let the waiting watcher look.
    CMainThreadTurn turn;
    const CMainThreadTurn::CHeld held(&turn);
    for (int frame = 0; frame < 20; ++frame) {
        std::atomic<bool> waiting{false};
        std::atomic<bool> looked{false};
        std::thread watcher([&] {
            waiting.store(true);
            std::lock_guard look(turn.Watch());
            looked.store(true);
        });
        while (!waiting.load())
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // into his wait for the lock
        { const CMainThreadTurn::COpen frameWait(&turn); }
        EXPECT_TRUE(looked.load()) << "frame " << frame;
        const CMainThreadTurn::COpen untilHeEnds(&turn);  // a shut-out watcher gets in and ends
        watcher.join();
    }
}

TEST(MainThreadTurn, AWaitInsideAWaitGivesTheTurnUpOnceAndOnlyItsHolderGivesItUp) {
    CMainThreadTurn turn;
    {
        const CMainThreadTurn::CHeld held(&turn);
        {
            const CMainThreadTurn::COpen outer(&turn);
            const CMainThreadTurn::COpen inner(&turn);  // nothing more to give up
            std::thread watcher([&] { EXPECT_TRUE(turn.Watch().try_lock()); turn.Watch().unlock(); });
            watcher.join();
        }
        // Taken back once: another thread's wait gives up nothing of it.
        std::thread other([&] {
            const CMainThreadTurn::COpen notHeld(&turn);
            EXPECT_FALSE(turn.Watch().try_lock());
        });
        other.join();
    }
    EXPECT_TRUE(turn.Watch().try_lock()) << "given back at the end of the hold";
    turn.Watch().unlock();
    const CMainThreadTurn::COpen none(nullptr);  // without a turn: nothing
}

TEST(MainThreadTurn, AProgramWhoseStartUpFailsGivesTheTurnBack) {
    test_support::ShellFixture shell;
    CMainThreadTurn turn;
    shell.platform.turn = &turn;
    shell.data.archiveOpens = false;
    EXPECT_EQ(RunProgram(shell.services, shell.platform, shell.settings), -1);
    std::thread watcher([&] {
        EXPECT_TRUE(turn.Watch().try_lock());
        turn.Watch().unlock();
    });
    watcher.join();
}
