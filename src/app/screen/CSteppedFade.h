#pragma once
#include <cstdint>

// The fade the main thread steps every 30 ms: the black fade of the FADE slot and the battle-layer fade
// share one of these (so only one of them runs at a time). The screen manager applies what each step gives.
class CSteppedFade {
public:
    static constexpr uint32_t kStepMilliseconds = 30;

    enum EMode : uint8_t { IDLE = 0, FORWARDS = 1, BACKWARDS = 2 };

    // 255 / (duration / 30) in whole numbers. A duration below 30 ms would divide by zero: it fades in one
    // step instead; one above 7,679 ms would give 0: it moves by 1.
    static uint8_t StepFor(uint32_t duration);

    // Starts running forwards from alpha with the step of the duration.
    void BeginForwards(uint32_t now, int32_t alpha, uint32_t duration);
    // Starts running backwards from alpha (or, without one, from where the last fade left it) with the step
    // the last fade set; a fade that never had a step ends in one.
    void BeginBackwards(uint32_t now);
    void BeginBackwards(uint32_t now, int32_t alpha);

    // The black fade's step: false while the fade is idle or its 30 ms have not passed. Otherwise shown gets
    // the alpha to show now, hide whether the FADE slot goes away (the backwards fade has ended); the alpha
    // then moves on by one step.
    bool StepBlack(uint32_t now, int32_t* shown, bool* hide);
    // The battle-layer fade's step: false while idle, before 30 ms, or when the fade ends here. Otherwise
    // alpha gets the new alpha, for the battle layers (forwards) or the battle result (backwards).
    bool StepLayers(uint32_t now, int32_t* alpha, bool* forwards);

    EMode Mode() const { return static_cast<EMode>(m_mode); }
    int32_t Alpha() const { return m_alpha; }
    uint8_t Step() const { return m_step; }

private:
    bool Due(uint32_t now);

    uint8_t m_mode = IDLE;
    uint32_t m_stepTime = 0;
    int32_t m_alpha = 0;
    uint8_t m_step = 0;
};
