#pragma once
#include <cstdint>

namespace sonel {

// A normalised biquad: y = b0 x + b1 x1 + b2 x2 + negA1 y1 + negA2 y2 (the feedback coefficients are
// stored negated, everything divided by a0). Also the parameter block of the biquad filter effect and one
// band of the equaliser's. enabled = 0 passes nothing through the kernels: the effect leaves the audio
// as it is and clears its history.
//
// The designs take f = frequency / 48,000 (cycles per sample) and work in single precision. Each returns
// false and clears enabled when an argument is out of range: f must lie in (0, 0.5] (above 0.49979165,
// that is 23,990 Hz, it is taken as 0.49979165), Q in [0.05, 20], a linear gain in [0, 10].
struct SBiquadCoefficients {
    uint32_t enabled = 0;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float negA1 = 0.0f;
    float negA2 = 0.0f;

    // The open filter, the one pass-through record of the library: enabled 0 (so the effects skip it and
    // the audio passes as it is, with no history kept), b0 1 and the rest 0 (an identity filter were it
    // run anyway).
    void SetPassThrough();

    bool SetLowPass(float f, float q);
    bool SetHighPass(float f, float q);
    // Constant 0 dB peak gain.
    bool SetBandPass(float f, float q);
    // Constant skirt gain (the peak gain is Q).
    bool SetBandPassSkirt(float f, float q);
    // A band-pass whose peak gain is gain. Gain 0 gives the open filter (the form divides by sqrt(gain)).
    bool SetBandPassGain(float f, float gain);
    bool SetNotch(float f, float q);
    bool SetAllPass(float f, float q);
    // Gain 0 gives the open filter (the form divides by sqrt(gain)).
    bool SetPeaking(float f, float q, float gain);
    bool SetLowShelf(float f, float q, float gain);
    bool SetHighShelf(float f, float q, float gain);
    // First-order forms by the bilinear transform.
    bool SetLowPass1(float f);
    bool SetHighPass1(float f);
    // The low-pass with its numerator scaled by 1 / sqrt(sqrt(Q / 0.7)) when Q > 0.70710677.
    bool SetLowPassCompensated(float f, float q);

    bool operator==(const SBiquadCoefficients&) const = default;
};
static_assert(sizeof(SBiquadCoefficients) == 24);

}  // namespace sonel
