/*
 * Filters interleaved float samples in place with a second-order recursive filter, keeping two
 * past inputs and outputs per channel. PickBiquadKernel offers fixed-count kernels and returns
 * null for other counts, which ProcessBiquadGeneral can handle up to the channel limit. Both paths
 * go through Step and carry the history in the state from one call to the next.
 */
#include "sound/BiquadKernels.h"

namespace sonel {
namespace {

// One sample of one channel; the same expression in every kernel so that all give the same results.
inline float Step(const SBiquadCoefficients& c, float x, float& x1, float& x2, float& y1, float& y2) {
    // The feedback terms are added, so their coefficients must arrive already negated.
    const float y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.negA1 * y1 + c.negA2 * y2;
    // The older value moves first: with x1 = 3 and x = 5 this leaves x2 = 3 and x1 = 5.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// The channel count is a constant here, so the compiler unrolls and vectorises the channel loop.
template <uint32_t N>
void ProcessFixed(SBiquadState& state, float* samples, uint32_t frames) {
    // The state is worked on in local copies because samples could alias its floats, which would
    // force reloads after each store.
    const SBiquadCoefficients c = state.coefficients;
    float x1[N], x2[N], y1[N], y2[N];
    for (uint32_t ch = 0; ch < N; ++ch) {
        x1[ch] = state.x1[ch];
        x2[ch] = state.x2[ch];
        y1[ch] = state.y1[ch];
        y2[ch] = state.y2[ch];
    }
    for (uint32_t frame = 0; frame < frames; ++frame, samples += N)
        for (uint32_t ch = 0; ch < N; ++ch)
            samples[ch] = Step(c, samples[ch], x1[ch], x2[ch], y1[ch], y2[ch]);
    for (uint32_t ch = 0; ch < N; ++ch) {
        state.x1[ch] = x1[ch];
        state.x2[ch] = x2[ch];
        state.y1[ch] = y1[ch];
        state.y2[ch] = y2[ch];
    }
}

}  // namespace

// N must not exceed kBiquadMaxChannels, the length of the state's arrays.
BiquadKernel PickBiquadKernel(uint32_t channels) {
    switch (channels) {
    case 1: return &ProcessFixed<1>;
    case 2: return &ProcessFixed<2>;
    case 4: return &ProcessFixed<4>;
    case 6: return &ProcessFixed<6>;
    case 8: return &ProcessFixed<8>;
    case 12: return &ProcessFixed<12>;
    default: return nullptr;
    }
}

void ProcessBiquadGeneral(SBiquadState& state, float* samples, uint32_t frames, uint32_t channels) {
    if (channels == 0 || channels > kBiquadMaxChannels)
        return;
    const SBiquadCoefficients c = state.coefficients;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        // The stride is the channel count: with 3 channels, channel 1 reads samples 1, 4, 7.
        // Channels share no history, so this loop order gives the same results.
        float* sample = samples + ch;
        for (uint32_t frame = 0; frame < frames; ++frame, sample += channels)
            *sample = Step(c, *sample, state.x1[ch], state.x2[ch], state.y1[ch], state.y2[ch]);
    }
}

}  // namespace sonel
