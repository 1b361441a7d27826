#pragma once
#include <cstdint>

// A fade stepped once a frame over a fixed time: the timed fade of the FADE slot (by the render thread) and
// the screenshot flash (by the main thread's frame pump). Its alpha lags one step behind the time: each step
// shows the part of the duration that remained at the step before, except the last, which shows the end.
class CTimedFade {
public:
    // Ignored (false) while it runs. fromColour: from the fade colour to clear (alpha falls), else from
    // clear to the colour (alpha rises).
    bool Begin(uint32_t now, bool fromColour, uint32_t duration);
    // False when it does not run (or a duration of 0 has just stopped it); otherwise alpha gets the alpha to
    // show. It stops running once no time remains.
    bool Step(uint32_t now, int32_t* alpha);

    bool IsRunning() const { return m_running; }
    uint32_t Remaining() const { return m_remaining; }

private:
    bool m_fromColour = true;
    uint32_t m_duration = 0;
    uint32_t m_remaining = 0;
    uint32_t m_start = 0;
    bool m_running = false;
};
