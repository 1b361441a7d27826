#include "app/program/CFramePacer.h"

#include "app/program/CMainThreadTurn.h"
#include "app/util/Clock.h"
#include "platform/base/Clock.h"

void CFramePacer::WaitForNextFrame() {
    ++m_frames;
    const CMainThreadTurn::COpen open(m_turn);
    if (m_frameDriver) {
        m_frameDriver(m_frames);
        return;
    }
    if (m_waitForPresent && m_waitForPresent())
        return;
    const uint64_t now = GetTickMilliseconds();
    const uint64_t target = m_nextTick + kFrameMilliseconds;
    // A late frame goes at once and starts the schedule afresh, instead of catching up with frames back
    // to back.
    if (m_nextTick == 0 || now >= target) {
        m_nextTick = now;
        return;
    }
    m_nextTick = target;
    platform::Sleep(static_cast<uint32_t>(target - now));
}
