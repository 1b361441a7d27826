#include "app/screen/CTimedFade.h"

#include <algorithm>

bool CTimedFade::Begin(uint32_t now, bool fromColour, uint32_t duration) {
    if (m_running)
        return false;
    m_fromColour = fromColour;
    m_duration = duration;
    m_remaining = duration;
    m_start = now;
    m_running = true;
    return true;
}

bool CTimedFade::Step(uint32_t now, int32_t* alpha) {
    if (!m_running)
        return false;
    if (m_duration == 0) {
        m_running = false;
        return false;
    }
    const uint32_t elapsed = now - m_start;
    // Its last step shows where it ends, even when that step falls on the end exactly: one lagged step
    // more would be its last, and leave the screen part covered.
    if (elapsed >= m_duration) {
        m_remaining = 0;
        *alpha = m_fromColour ? 0 : 255;
    } else {
        const auto v = static_cast<int32_t>(static_cast<double>(m_remaining) * 255.0 / m_duration);
        m_remaining = m_duration - elapsed;
        *alpha = m_fromColour ? std::min(v, 255) : 255 - v;
    }
    if (m_remaining == 0)
        m_running = false;
    return true;
}
