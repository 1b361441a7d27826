/*
 * Keeps frame counts under one lock: m_allowed is how far the render thread may go, m_begun and
 * m_done how far it has got. Run raises the first and waits, Pass begins a frame, and
 * NoteFrameDone finishes it and wakes Run.
 */
#include "app/screen/CRenderFrameGate.h"

#include <algorithm>
#include <chrono>

void CRenderFrameGate::Close() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Frames let through before are spent or given up: the count starts from what was begun.
    m_allowed = m_begun;
    m_closed = true;
}

void CRenderFrameGate::Open() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_closed = false;
    m_signal.notify_all();
}

bool CRenderFrameGate::IsClosed() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_closed;
}

bool CRenderFrameGate::Pass(const std::atomic<bool>& stop) {
    std::unique_lock<std::mutex> lock(m_lock);
    const bool let = m_signal.wait_for(lock, std::chrono::milliseconds(kWaitBoundMilliseconds), [&] {
        return stop.load() || !m_closed || m_allowed > m_begun;
    });
    if (stop.load())
        return false;
    if (!let) {
        ++m_forced;
        // Room for just this frame: once it is begun the counts are equal and the next Pass waits
        // again.
        m_allowed = m_begun + 1;
    }
    if (m_closed)
        ++m_begun;
    return true;
}

void CRenderFrameGate::NoteFrameDone() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_done < m_begun) {
        ++m_done;
        m_signal.notify_all();
    }
}

void CRenderFrameGate::Wake() {
    // With the lock held, the signal cannot fall between a waiter's look at the stop flag and its
    // sleep.
    std::lock_guard<std::mutex> lock(m_lock);
    m_signal.notify_all();
}

bool CRenderFrameGate::Run(uint32_t count) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_closed)
        return false;
    // With 5 frames begun and none outstanding, Run(2) waits for m_done to reach 7.
    m_allowed = std::max(m_allowed, m_begun) + count;
    const uint64_t target = m_allowed;
    m_signal.notify_all();
    return m_signal.wait_for(lock, std::chrono::milliseconds(kWaitBoundMilliseconds),
                             [&] { return m_done >= target || !m_closed; }) &&
           m_done >= target;
}

uint64_t CRenderFrameGate::FramesForcedThrough() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_forced;
}
