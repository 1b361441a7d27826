#pragma once
#include "sound/SBiquadCoefficients.h"

#include <cstdint>

namespace sonel {

constexpr uint32_t kBiquadMaxChannels = 12;

// The running state of one biquad over up to 12 interleaved channels: the two previous inputs and outputs
// of each channel, and the coefficients in use. All zero when cleared.
struct SBiquadState {
    float x1[kBiquadMaxChannels];
    float x2[kBiquadMaxChannels];
    float y1[kBiquadMaxChannels];
    float y2[kBiquadMaxChannels];
    SBiquadCoefficients coefficients;

    void Clear() { *this = SBiquadState{}; }
};

// Filters frames of interleaved f32 samples in place, channel by channel in frame order, and keeps the
// history in the state. A kernel specialised for a channel count computes exactly what the general one does.
using BiquadKernel = void (*)(SBiquadState& state, float* samples, uint32_t frames);

// The specialised kernel for 1, 2, 4, 6, 8 or 12 channels; null for other counts.
BiquadKernel PickBiquadKernel(uint32_t channels);
// Any count up to 12 channels (more are left as they are).
void ProcessBiquadGeneral(SBiquadState& state, float* samples, uint32_t frames, uint32_t channels);

}  // namespace sonel
