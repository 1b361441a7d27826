/*
 * Turns filter descriptions and equaliser bands into biquad records. Both entry points divide
 * hertz by the device rate, because the record's setters take fractions of the sample rate. They
 * differ on bad input: DesignFilter refuses values out of range, while DesignEqualizerBand pulls
 * them to the nearest limit.
 */
#include "sound/FilterDesign.h"

#include <algorithm>
#include <cmath>

namespace sonel {
namespace {

constexpr uint32_t USES_FREQUENCY = 1, USES_Q = 2, USES_GAIN = 4;

// Types above 15 also reach the default; DesignFilter's own type test refuses them.
uint32_t FieldsOf(uint32_t type) {
    switch (type) {
    case 0: return 0;
    case 3: case 6: case 7: return USES_FREQUENCY | USES_GAIN;
    case 8: case 14: case 15: return USES_FREQUENCY | USES_Q | USES_GAIN;
    case 9: case 10: return USES_FREQUENCY;
    default: return USES_FREQUENCY | USES_Q;
    }
}

}  // namespace

bool DesignFilter(SBiquadCoefficients* record, const SFilterDescription& d) {
    const uint32_t fields = FieldsOf(d.type);
    // Each range is tested for being inside, so a NaN in a field the type uses fails as well.
    const bool ok = d.type <= 15 && (!(fields & USES_FREQUENCY) || (d.frequency >= 20.0f && d.frequency <= 20000.0f)) &&
                    (!(fields & USES_Q) || (d.q >= 0.5f && d.q <= 10.0f)) &&
                    (!(fields & USES_GAIN) || (d.gain >= 0.1f && d.gain <= 10.0f));
    if (!ok) {
        record->enabled = 0;
        return false;
    }
    // 12,000 Hz gives 0.25; the highest accepted frequency gives about 0.417, below the setters'
    // limit of 0.5.
    const float f = d.frequency / kDeviceSampleRate;
    switch (d.type) {
    case 0: record->SetPassThrough(); return true;
    case 1: return record->SetLowPass(f, d.q);
    case 2: return record->SetHighPass(f, d.q);
    case 3: return record->SetBandPassGain(f, d.gain);
    case 4: return record->SetBandPass(f, d.q);
    case 5: return record->SetNotch(f, d.q);
    // Types 6 and 7 carry no Q and use 1/sqrt(2); 14 and 15 are the same shelves with the caller's
    // Q.
    case 6: return record->SetLowShelf(f, 0.70710677f, d.gain);
    case 7: return record->SetHighShelf(f, 0.70710677f, d.gain);
    case 8: return record->SetPeaking(f, d.q, d.gain);
    case 9: return record->SetLowPass1(f);
    case 10: return record->SetHighPass1(f);
    case 11: return record->SetAllPass(f, d.q);
    case 12: return record->SetLowPassCompensated(f, d.q);
    case 13: return record->SetBandPassSkirt(f, d.q);
    case 14: return record->SetLowShelf(f, d.q, d.gain);
    default: return record->SetHighShelf(f, d.q, d.gain);
    }
}

bool DesignEqualizerBand(SBiquadCoefficients* record, float frequency, float gain, float bandwidth) {
    frequency = std::clamp(frequency, 20.0f, 20000.0f);
    gain = std::clamp(gain, 0.126f, 7.94f);
    bandwidth = std::clamp(bandwidth, 0.1f, 2.0f);
    // Gain 4 and bandwidth 1 give Q 0.25. The clamps above keep Q between about 0.09 and 14.1,
    // inside the 0.05 to 20 that SetPeaking accepts.
    const float q = 1.0f / (2.0f * std::sqrt(gain) * bandwidth);
    return record->SetPeaking(frequency / kDeviceSampleRate, q, gain);
}

}  // namespace sonel
