#pragma once
#include <cstdint>
#include <functional>

class CMainThreadTurn;

// Paces the main thread's frames so that the main loop and nested waits never spin: a frame waits for
// the render thread's next present when there is one, else for the next tick of a 60 Hz timer (on the
// platform clock, so a test clock runs it without waiting).
class CFramePacer {
public:
    static constexpr uint64_t kFrameMilliseconds = 16;

    // Waits on the render thread's present: true when it did.
    void SetPresentWait(std::function<bool()> waitForPresent) { m_waitForPresent = std::move(waitForPresent); }
    // The main thread's turn, given up while a frame is waited for.
    void SetTurn(CMainThreadTurn* turn) { m_turn = turn; }
    // Runs at each frame's wait, on the main thread and with its turn given up, instead of the pacer's own
    // wait: a caller that drives the program frame by frame (a run replayed from its seed) moves the clock,
    // feeds the input and waits for the render thread there. It gets the frame's number.
    void SetFrameDriver(std::function<void(uint64_t)> driver) { m_frameDriver = std::move(driver); }
    void WaitForNextFrame();
    uint64_t FramesWaited() const { return m_frames; }

private:
    std::function<bool()> m_waitForPresent;
    std::function<void(uint64_t)> m_frameDriver;
    CMainThreadTurn* m_turn = nullptr;
    uint64_t m_nextTick = 0;
    uint64_t m_frames = 0;
};
