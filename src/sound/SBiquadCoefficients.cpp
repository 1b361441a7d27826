/*
 * Computes the coefficients of second-order and first-order filters from a frequency, given as a
 * fraction of the sample rate, and a Q or a linear gain. Each designing setter checks its
 * arguments, takes the sine and cosine of the angle, and overwrites the whole record with values
 * divided by a0. The feedback terms are stored negated, so the filter's recurrence has to add
 * them. A refused argument clears enabled, leaves the old coefficients in place and returns false.
 */
#include "sound/SBiquadCoefficients.h"

#include <cmath>

namespace sonel {
namespace {

constexpr float kMaxFraction = 0.49979165f;  // 23,990 Hz at 48,000 Hz
constexpr float kTwoPi = 6.2831855f;

bool FractionOk(float& f) {
    if (!(f > 0.0f && f <= 0.5f))
        return false;
    if (f > kMaxFraction)
        f = kMaxFraction;
    return true;
}
bool QOk(float q) { return q >= 0.05f && q <= 20.0f; }
// Zero is accepted here, so a setter that divides by a root of the gain must deal with it first.
bool GainOk(float gain) { return gain >= 0.0f && gain <= 10.0f; }

struct Angle {
    float sine;
    float cosine;
};
// A fraction of 0.25 is a quarter turn: sine 1, cosine 0.
Angle AngleOf(float f) {
    const float w0 = kTwoPi * f;
    return {std::sin(w0), std::cos(w0)};
}

}  // namespace

void SBiquadCoefficients::SetPassThrough() {
    *this = SBiquadCoefficients{0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

// Dividing by A0 makes the leading feedback term 1, so it needs no field.
#define SONEL_STORE(B0, B1, B2, A0, A1, A2)                                                   \
    do {                                                                                      \
        const float a0_ = (A0);                                                               \
        *this = SBiquadCoefficients{1, (B0) / a0_, (B1) / a0_, (B2) / a0_, -(A1) / a0_, -(A2) / a0_}; \
    } while (false)

// A macro because it must return from the setter that uses it. FractionOk has to run before
// AngleOf, since it may lower f.
#define SONEL_CHECK(CONDITION) \
    do {                       \
        if (!(CONDITION)) {    \
            enabled = 0;       \
            return false;      \
        }                      \
    } while (false)

// With f 0.25 and q 0.5, alpha is 1 and a0 is 2, giving b 0.25, 0.5, 0.25 and no feedback. The b
// terms sum to 1, so a constant signal passes unchanged.
bool SBiquadCoefficients::SetLowPass(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE((1.0f - w.cosine) / 2.0f, 1.0f - w.cosine, (1.0f - w.cosine) / 2.0f, 1.0f + alpha, -2.0f * w.cosine,
                1.0f - alpha);
    return true;
}

// The b terms sum to 0, so a constant signal is removed.
bool SBiquadCoefficients::SetHighPass(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE((1.0f + w.cosine) / 2.0f, -(1.0f + w.cosine), (1.0f + w.cosine) / 2.0f, 1.0f + alpha,
                -2.0f * w.cosine, 1.0f - alpha);
    return true;
}

// The centre frequency passes at level 1 whatever the Q; Q sets only the width.
bool SBiquadCoefficients::SetBandPass(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE(alpha, 0.0f, -alpha, 1.0f + alpha, -2.0f * w.cosine, 1.0f - alpha);
    return true;
}

// Here b0 is q times alpha, so the level at the centre equals Q: a Q of 4 passes it four times as
// loud.
bool SBiquadCoefficients::SetBandPassSkirt(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE(w.sine / 2.0f, 0.0f, -w.sine / 2.0f, 1.0f + alpha, -2.0f * w.cosine, 1.0f - alpha);
    return true;
}

// The gain sets both height and width: the centre passes at the gain, and the Q is its square
// root. Gain 4 gives a peak of 4 with a Q of 2.
bool SBiquadCoefficients::SetBandPassGain(float f, float gain) {
    SONEL_CHECK(FractionOk(f) && GainOk(gain));
    // Zero would divide by a zero root below; the signal then passes unfiltered, not silenced.
    if (gain == 0.0f) {
        SetPassThrough();
        return true;
    }
    const Angle w = AngleOf(f);
    const float root = std::sqrt(gain);
    const float a = w.sine / root;
    const float b0 = w.sine * root / (a + 2.0f);
    *this = SBiquadCoefficients{1, b0, 0.0f, -b0, 4.0f * w.cosine / (a + 2.0f), -(2.0f - a) / (a + 2.0f)};
    return true;
}

// The numerator is the denominator with alpha left out, which puts its zeros on the unit circle
// and cancels the centre frequency.
bool SBiquadCoefficients::SetNotch(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE(1.0f, -2.0f * w.cosine, 1.0f, 1.0f + alpha, -2.0f * w.cosine, 1.0f - alpha);
    return true;
}

bool SBiquadCoefficients::SetAllPass(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    SONEL_STORE(1.0f - alpha, -2.0f * w.cosine, 1.0f + alpha, 1.0f + alpha, -2.0f * w.cosine, 1.0f - alpha);
    // The numerator is the denominator in reverse order, so only the phase changes. That makes b2
    // equal to a0 / a0, exactly 1.
    b2 = 1.0f;
    return true;
}

// The root of the gain multiplies alpha above and divides it below, so the centre passes at the
// full gain: for 4, a is 2 and the level 2 * 2. Gain 1 makes both halves equal and the filter
// flat.
bool SBiquadCoefficients::SetPeaking(float f, float q, float gain) {
    SONEL_CHECK(FractionOk(f) && QOk(q) && GainOk(gain));
    // As in SetBandPassGain, gain 0 would divide by zero and means pass-through.
    if (gain == 0.0f) {
        SetPassThrough();
        return true;
    }
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    const float a = std::sqrt(gain);
    SONEL_STORE(1.0f + alpha * a, -2.0f * w.cosine, 1.0f - alpha * a, 1.0f + alpha / a, -2.0f * w.cosine,
                1.0f - alpha / a);
    return true;
}

// Low frequencies approach the full gain, a squared, and high ones stay at 1.
bool SBiquadCoefficients::SetLowShelf(float f, float q, float gain) {
    SONEL_CHECK(FractionOk(f) && QOk(q) && GainOk(gain));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    const float a = std::sqrt(gain);
    // The inner root is the fourth root of the gain, as a is already its square root.
    const float twoRootAAlpha = 2.0f * std::sqrt(a) * alpha;
    SONEL_STORE(a * ((a + 1.0f) - (a - 1.0f) * w.cosine + twoRootAAlpha),
                2.0f * a * ((a - 1.0f) - (a + 1.0f) * w.cosine),
                a * ((a + 1.0f) - (a - 1.0f) * w.cosine - twoRootAAlpha),
                (a + 1.0f) + (a - 1.0f) * w.cosine + twoRootAAlpha, -2.0f * ((a - 1.0f) + (a + 1.0f) * w.cosine),
                (a + 1.0f) + (a - 1.0f) * w.cosine - twoRootAAlpha);
    return true;
}

// The mirror of SetLowShelf, with the signs of the cosine terms turned: high frequencies get the
// gain and a constant signal keeps level 1.
bool SBiquadCoefficients::SetHighShelf(float f, float q, float gain) {
    SONEL_CHECK(FractionOk(f) && QOk(q) && GainOk(gain));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    const float a = std::sqrt(gain);
    const float twoRootAAlpha = 2.0f * std::sqrt(a) * alpha;
    SONEL_STORE(a * ((a + 1.0f) + (a - 1.0f) * w.cosine + twoRootAAlpha),
                -2.0f * a * ((a - 1.0f) + (a + 1.0f) * w.cosine),
                a * ((a + 1.0f) + (a - 1.0f) * w.cosine - twoRootAAlpha),
                (a + 1.0f) - (a - 1.0f) * w.cosine + twoRootAAlpha, 2.0f * ((a - 1.0f) - (a + 1.0f) * w.cosine),
                (a + 1.0f) - (a - 1.0f) * w.cosine - twoRootAAlpha);
    return true;
}

bool SBiquadCoefficients::SetLowPass1(float f) {
    SONEL_CHECK(FractionOk(f));
    const Angle w = AngleOf(f);
    const float c = 1.0f + w.cosine;
    const float s = w.sine;
    const float b = s / (c + s);
    *this = SBiquadCoefficients{1, b, b, 0.0f, (c - s) / (c + s), 0.0f};
    return true;
}

// Shares its feedback term with SetLowPass1; the opposite signs of b remove a constant signal.
bool SBiquadCoefficients::SetHighPass1(float f) {
    SONEL_CHECK(FractionOk(f));
    const Angle w = AngleOf(f);
    const float c = 1.0f + w.cosine;
    const float s = w.sine;
    const float b = c / (c + s);
    *this = SBiquadCoefficients{1, b, -b, 0.0f, (c - s) / (c + s), 0.0f};
    return true;
}

bool SBiquadCoefficients::SetLowPassCompensated(float f, float q) {
    SONEL_CHECK(FractionOk(f) && QOk(q));
    const Angle w = AngleOf(f);
    const float alpha = w.sine / (2.0f * q);
    // Above a Q of about 0.707 the whole low-pass is turned down to offset its resonance. A Q of
    // 1.4 gives the fourth root of 2 below the line, so k is about 0.84; just above the threshold
    // k is nearly 1, so the level hardly jumps.
    const float k = q > 0.70710677f ? 1.0f / std::sqrt(std::sqrt(q * 1.4285715f)) : 1.0f;
    const float a0 = 1.0f + alpha;
    const float edge = k * (1.0f - w.cosine) / 2.0f / a0;
    *this = SBiquadCoefficients{1, edge, k * (1.0f - w.cosine) / a0, edge, 2.0f * w.cosine / a0, -(1.0f - alpha) / a0};
    return true;
}

#undef SONEL_STORE
#undef SONEL_CHECK

}  // namespace sonel
