/*
 * Moves an alpha between 0 and 255 in equal steps, paced by the caller's clock. A Begin call sets
 * direction and start time, then one of the two step methods is polled and does nothing until Due
 * lets a step through.
 */
#include "app/screen/CSteppedFade.h"

#include <algorithm>

uint8_t CSteppedFade::StepFor(uint32_t duration) {
    // For 300 ms this is 10 steps, so the alpha moves by 255 / 10 = 25 each time.
    const uint32_t steps = duration / kStepMilliseconds;
    // Beyond 255 steps the quotient would be 0 and the fade would never end: it moves by 1 a step instead.
    return static_cast<uint8_t>(steps == 0 ? 255 : std::max<uint32_t>(255 / steps, 1));
}

void CSteppedFade::BeginForwards(uint32_t now, int32_t alpha, uint32_t duration) {
    m_mode = FORWARDS;
    m_alpha = alpha;
    m_step = StepFor(duration);
    m_stepTime = now;
}

void CSteppedFade::BeginBackwards(uint32_t now) {
    m_mode = BACKWARDS;
    // A step of 0 would never reach the end.
    if (m_step == 0)
        m_step = 255;
    m_stepTime = now;
}

void CSteppedFade::BeginBackwards(uint32_t now, int32_t alpha) {
    BeginBackwards(now);
    m_alpha = alpha;
}

bool CSteppedFade::Due(uint32_t now) {
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    if (m_mode == IDLE || now - m_stepTime < kStepMilliseconds)
        return false;
    m_stepTime = now;
    return true;
}

bool CSteppedFade::StepBlack(uint32_t now, int32_t* shown, bool* hide) {
    if (!Due(now))
        return false;
    *shown = m_alpha;
    *hide = false;
    // The end is tested before the alpha moves, so the end value is itself shown once before the
    // fade goes idle.
    if (m_mode == BACKWARDS && m_alpha == 0) {
        m_mode = IDLE;
        *hide = true;
    } else if (m_mode == FORWARDS && m_alpha == 255) {
        m_mode = IDLE;
    }
    if (m_mode == FORWARDS)
        m_alpha = std::min(m_alpha + m_step, 255);
    else if (m_mode == BACKWARDS)
        m_alpha = std::max(m_alpha - m_step, 0);
    return true;
}

bool CSteppedFade::StepLayers(uint32_t now, int32_t* alpha, bool* forwards) {
    if (!Due(now))
        return false;
    // The direction is the reverse of StepBlack: forwards falls to 0, backwards rises to 255. The
    // ending call leaves both outputs unwritten.
    if ((m_mode == BACKWARDS && m_alpha == 255) || (m_mode == FORWARDS && m_alpha == 0)) {
        m_mode = IDLE;
        return false;
    }
    *forwards = m_mode == FORWARDS;
    m_alpha = *forwards ? std::max(m_alpha - m_step, 0) : std::min(m_alpha + m_step, 255);
    *alpha = m_alpha;
    return true;
}
