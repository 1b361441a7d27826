#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// The main thread's hold on the running program between two of its frames. The main thread holds the turn
// for the whole run and gives it up only while it waits for the next frame, so a watcher on another thread
// that takes it (the whole-program tests' user, reading the running game) reads between two frames, never
// while the main thread changes what it reads.
class CMainThreadTurn {
public:
    // What a watcher locks (as a mutex: lock, try_lock, unlock); he gets it while the main thread waits for a
    // frame. One who waits in lock() is let in before the main thread takes its turn back.
    class CWatch {
    public:
        explicit CWatch(CMainThreadTurn& turn) : m_turn(turn) {}
        void lock();
        bool try_lock() { return m_turn.m_lock.try_lock(); }
        void unlock() { m_turn.m_lock.unlock(); }

    private:
        CMainThreadTurn& m_turn;
    };

    // The main thread's hold for the program's run; nothing without a turn.
    class CHeld {
    public:
        explicit CHeld(CMainThreadTurn* turn);
        ~CHeld();
        CHeld(const CHeld&) = delete;
        CHeld& operator=(const CHeld&) = delete;

    private:
        CMainThreadTurn* m_turn;
    };

    // The turn given up for one wait for a frame and taken back after it. Nothing without a turn, or on a
    // thread that does not hold it (so a wait inside another wait gives up nothing twice).
    class COpen {
    public:
        explicit COpen(CMainThreadTurn* turn);
        ~COpen();
        COpen(const COpen&) = delete;
        COpen& operator=(const COpen&) = delete;

    private:
        CMainThreadTurn* m_turn = nullptr;
    };

    CWatch& Watch() { return m_watch; }

private:
    void Take();
    // Taking the turn back after a frame's wait: a watcher woken when it was given up may not have run yet on
    // a loaded machine, and a lock taken straight back could keep him out frame after frame.
    void TakeBack();
    void GiveUp();
    bool HeldHere() const { return m_holder.load() == std::this_thread::get_id(); }

    std::mutex m_lock;
    std::atomic<std::thread::id> m_holder{};
    std::atomic<uint32_t> m_watchersWaiting{0};
    CWatch m_watch{*this};
};
