#pragma once
#include "sound/SBiquadCoefficients.h"
#include "sound/SDeviceConfig.h"

namespace sonel {

constexpr float kDeviceSampleRate = 48000.0f;

// Checks a filter description (frequency 20..20,000 Hz, Q 0.5..10, gain 0.1..10, each only where the
// type uses it; a type above 15 fails) and designs it at 48,000 Hz. False leaves the record unusable.
// Type 0 gives the pass-through record (SBiquadCoefficients::SetPassThrough).
bool DesignFilter(SBiquadCoefficients* record, const SFilterDescription& description);

// The equaliser's band design: frequency held in 20..20,000, gain in 0.126..7.94, bandwidth in 0.1..2;
// a peaking filter with Q = 1 / (2 sqrt(gain) bandwidth).
bool DesignEqualizerBand(SBiquadCoefficients* record, float frequency, float gain, float bandwidth);

}  // namespace sonel
