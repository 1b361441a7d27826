/*
 * Frames and waits share one counter, which throws when it exactly equals the chosen number.
 */
#include "game/CHeadlessFramePump.h"

#include "game/CGameUnwind.h"

void CHeadlessFramePump::Count() {
    ++m_pumps;
    if (m_unwindAt != 0 && m_pumps == m_unwindAt) {
        m_unwindAt = 0;
        throw CGameUnwind();
    }
}

void CHeadlessFramePump::PumpFrame() { Count(); }

void CHeadlessFramePump::WaitMilliseconds(uint32_t ms) {
    // Added before Count, so a wait that unwinds is still included.
    m_waited += ms;
    Count();
}
