#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// While closed, the render thread draws only the frames the main thread lets through, each finished before
// the main thread goes on. A program driven frame by frame (a run replayed from its seed) closes it, so that
// what the render thread steps between two frames (the map's clouds and horse, the mouse snapshot, the image
// cache's requests, the timed fades, the screenshots) depends on the main thread's frames and not on how fast
// the machine draws. Open (the default), the render thread draws at its own pace.
class CRenderFrameGate {
public:
    // How long the render thread waits at a closed gate before it draws a frame nobody asked for (counted):
    // a wait of the main thread on a frame that does not let one through must not hang the program.
    static constexpr int kWaitBoundMilliseconds = 30'000;

    void Close();
    void Open();
    bool IsClosed() const;

    // The render thread, before each frame: false when `stop` was set meanwhile (see Wake).
    bool Pass(const std::atomic<bool>& stop);
    // The render thread, after each frame it passed the gate for.
    void NoteFrameDone();
    // Wakes a render thread waiting at the gate to look at its stop flag.
    void Wake();

    // The main thread: lets `count` frames through and returns once they are done; false when the gate is
    // open or they were not done within the wait bound.
    bool Run(uint32_t count);
    // Frames drawn at a closed gate without being let through.
    uint64_t FramesForcedThrough() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_signal;
    bool m_closed = false;
    uint64_t m_allowed = 0;
    uint64_t m_begun = 0;
    uint64_t m_done = 0;
    uint64_t m_forced = 0;
};
