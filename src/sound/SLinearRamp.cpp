/*
 * Moves a value toward a target against a 32-bit millisecond clock that the caller passes in,
 * along a straight line or a shaped curve. Setting a ramp records its ends and its time; each step
 * works the value out afresh from these, so skipped steps add no error. A held ramp ignores steps.
 */
#include "sound/SLinearRamp.h"

#include <cmath>
#include <numbers>

namespace sonel {

void SLinearRamp::SetAtRest(float value) {
    duration = 0;
    from = to = current = value;
    held = false;
}

void SLinearRamp::RampTo(float target, uint32_t ms, uint32_t now, bool hold) {
    from = current;
    to = target;
    start = now;
    held = hold;
    duration = (current == target) ? 0 : ms;
    if (duration == 0) {
        current = target;
        held = false;
    }
}

void SLinearRamp::Finish() {
    current = to;
    duration = 0;
    held = false;
}

void SLinearRamp::Freeze(uint32_t now) {
    if (held || duration == 0)
        return;
    const uint32_t t = now - start;
    if (t >= duration) {
        Finish();
        return;
    }
    // Has to come before held is set, as a held ramp refuses to step. For 0 to 1 over 1000 ms
    // frozen after 400 ms, from becomes 0.4 and duration 600, which keeps the slope after the
    // release.
    Step(now);
    from = current;
    duration -= t;
    held = true;
}

void SLinearRamp::Release(uint32_t now) {
    if (held) {
        start = now;
        held = false;
    }
}

bool SLinearRamp::Step(uint32_t now) {
    if (duration == 0 || held)
        return false;
    const float before = current;
    const uint32_t t = now - start;
    if (t < duration) {
        current = from + (to - from) * float(t) / float(duration);
    } else {
        current = to;
        duration = 0;
    }
    return current != before;
}

void SFadeCurve::SetAtRest(float value) {
    duration = 0.0f;
    from = to = current = value;
    elapsed = 0;
    held = false;
}

void SFadeCurve::Set(float fromValue, float target, uint32_t ms, uint32_t curveNumber, bool hold) {
    curve = (curveNumber >= 1 && curveNumber <= 4) ? curveNumber : 1;
    from = fromValue;
    to = target;
    elapsed = 0;
    // The real start time must be stored before the first step, since elapsed is measured from it.
    start = 0;
    held = hold;
    duration = float(ms);
    current = ms == 0 ? target : fromValue;
}

void SFadeCurve::Finish() {
    current = to;
    duration = 0.0f;
}

float SFadeCurve::Shape(uint32_t curve, float x) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (curve) {
    case 2: return std::sin(x * pi / 2);
    case 3: return x * x;
    case 4: return (std::sin((x - 0.5f) * pi) + 1.0f) / 2.0f;
    default: return x;
    }
}

bool SFadeCurve::Step(uint32_t now) {
    if (!(duration > 0.0f) || held)
        return false;
    const float before = current;
    elapsed = now - start;
    const float scaled = float(elapsed);
    // A falling fade mirrors a rising one: with curve 3 from 1 to 0, a quarter of the way gives
    // 0.75 squared, 0.5625.
    if (scaled < duration && from > to)
        current = to + Shape(curve, 1.0f - scaled / duration) * (from - to);
    else if (scaled < duration)
        current = from + Shape(curve, scaled / duration) * (to - from);
    else
        Finish();
    return current != before;
}

}  // namespace sonel
