/*
 * Two independent timers that return what to show instead of touching panes. Each keeps a switch,
 * a counter and the time its next step is due; the Run methods set the switch and drop any wait,
 * so their step acts at once.
 */
#include "app/mainmap/CEventEffects.h"

CEventEffects::SBlinkStep CEventEffects::RunBlink(bool on, uint32_t now) {
    m_blinkOn = on;
    m_blinkWaiting = false;
    return StepBlink(now);
}

CEventEffects::SBlinkStep CEventEffects::StepBlink(uint32_t now) {
    if (m_blinkWaiting && Before(now, m_blinkReadyAt))
        return {};
    m_blinkWaiting = false;
    SBlinkStep step;
    step.due = true;
    if (!m_blinkOn)
        return step;
    // At the default 15 ms a tick the pairs 0, 1, 2, 3, 0 follow each other 135 ms apart; RunBlink
    // keeps the counter, so a restart goes on with the next pair.
    step.pair = m_blinkCounter;
    m_blinkCounter = (m_blinkCounter + 1) % kFlagPairs;
    m_blinkReadyAt = now + kBlinkTicks * m_tickMs;
    m_blinkWaiting = true;
    return step;
}

CEventEffects::SStarStep CEventEffects::RunStar(bool on, uint32_t now) {
    m_starOn = on;
    m_starWaiting = false;
    return StepStar(now);
}

void CEventEffects::ResetStar() {
    m_starDelay = 0;
    m_starFrame = 0;
}

CEventEffects::SStarStep CEventEffects::StepStar(uint32_t now) {
    if (m_starWaiting && Before(now, m_starReadyAt))
        return {};
    m_starWaiting = false;
    SStarStep step;
    if (!m_starOn) {
        m_starDone = true;
        ResetStar();
        step.action = SStarStep::HIDE;
        return step;
    }
    m_starDone = false;
    // These steps set no wait, so the delay is 45 calls rather than a length of time.
    if (m_starDelay < kStarDelaySteps) {
        ++m_starDelay;
        step.action = SStarStep::DELAY;
        return step;
    }
    // Moving the counter on to 46 makes the start sound play once per star.
    if (m_starDelay == kStarDelaySteps) {
        step.sound = kStarStartSound;
        m_starDelay = kStarDelaySteps + 1;
    }
    const int32_t f = m_starFrame;
    step.action = SStarStep::SHOW;
    step.frame = f;
    // Frame 25 is column 1, row 3: u 0.125 to 0.25, v 0.5 to 0.667.
    step.u0 = static_cast<float>(f % kStarColumns) / kStarColumns;
    step.u1 = static_cast<float>(f % kStarColumns + 1) / kStarColumns;
    step.v0 = static_cast<float>(f / kStarColumns) / kStarRows;
    step.v1 = static_cast<float>(f / kStarColumns + 1) / kStarRows;
    if (f == kStarMiddleFrame)
        step.sound = kStarMiddleSound;
    m_starFrame = f + 1;
    if (m_starFrame >= kStarFrames) {
        // The last frame ends the star: it goes away at once and the switch turns off.
        step.action = SStarStep::HIDE;
        m_starDone = true;
        m_starOn = false;
        m_starDelay = 0;
        m_starFrame = 0;
    }
    m_starReadyAt = now + kStarTicks * m_tickMs;
    m_starWaiting = true;
    return step;
}
