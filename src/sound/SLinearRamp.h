#pragma once
#include <cstdint>

namespace sonel {

// One value that moves in a straight line over a time in milliseconds. Times are the player's clock
// (32-bit milliseconds); a held ramp does not move until it is released with a start time.
struct SLinearRamp {
    uint32_t duration = 0;  // 0: at rest
    uint32_t start = 0;
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;
    bool held = false;

    void SetAtRest(float value);
    // From the current value to `target` over `ms` (at rest at once when ms is 0 or the value is there).
    void RampTo(float target, uint32_t ms, uint32_t now, bool hold);
    // The ramp ends at its target.
    void Finish();
    // Freezes the ramp at now: from and current take its value, the duration the time left; held.
    void Freeze(uint32_t now);
    void Release(uint32_t now);
    bool Running() const { return duration != 0; }
    // Moves the value to now; true when it changed.
    bool Step(uint32_t now);
};

// The fade factor of a stream: like a linear ramp, shaped by a curve (1 linear, 2 sine, 3 square,
// 4 S-curve; other numbers are stored as 1).
struct SFadeCurve {
    uint32_t curve = 1;
    float duration = 0.0f;  // ms, 0: at rest
    uint32_t start = 0;
    uint32_t elapsed = 0;
    float from = 1.0f;
    float to = 1.0f;
    float current = 1.0f;
    bool held = false;

    void SetAtRest(float value);
    void Set(float fromValue, float target, uint32_t ms, uint32_t curveNumber, bool hold);
    void Finish();
    bool Running() const { return duration > 0.0f; }
    // The shaped fraction of a curve at x in 0..1.
    static float Shape(uint32_t curve, float x);
    bool Step(uint32_t now);
};

}  // namespace sonel
