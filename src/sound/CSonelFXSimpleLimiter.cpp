/*
 * Limits peaks with a single gain per pass, shared by all channels. The pass's peak sets a target
 * gain, m_gain moves towards it, and the output gain is multiplied in afterwards, so m_gain holds
 * the limiting part alone.
 */
#include "sound/CSonelFXSimpleLimiter.h"

#include "sound/EffectBuffers.h"

#include <cmath>

namespace sonel {

const FAPORegistrationProperties CSonelFXSimpleLimiter::kRegistration = MakeEffectRegistration(
    {0xF329383F, 0x54C4, 0x4A07, {0xA1, 0x0C, 0xD2, 0x7D, 0xD6, 0x0C, 0x05, 0x86}}, "SonelSimpleLimiterAPO");

CSonelFXSimpleLimiter::CSonelFXSimpleLimiter(uint32_t cpuFeatures, std::atomic<float>* report)
    : CSonelFXParametersBase(&kRegistration, &kDefaults, sizeof(SLimiterParams), false),
      m_report(report),
      m_cpuFeatures(cpuFeatures) {}

void CSonelFXSimpleLimiter::Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs,
                                    uint32_t outputCount, FAPOProcessBufferParameters* outputs, bool enabled) {
    PassThroughFlags(inputCount, inputs, outputCount, outputs);
    if (!enabled) {
        m_gain = 1.0f;
        if (m_report != nullptr)
            m_report->store(1.0f, std::memory_order_relaxed);
        return;
    }
    const SLimiterParams params = *static_cast<const SLimiterParams*>(AcquireParameters());
    const bool valid = IsValidBuffer(inputCount, inputs);
    // An invalid buffer counts as no samples: the target stays 1 and the gain recovers.
    const uint64_t count = valid ? uint64_t{inputs[0].ValidFrameCount} * InputFormat().nChannels : 0;
    float* samples = ProcessSamples(inputCount, inputs);

    float target = 1.0f;
    if (valid && params.slope < 1.0f) {
        const float peak = PeakOf(samples, count);
        // The floor avoids the logarithm of 0 and joins smoothly, as a peak of 0.00001 is -100 dB.
        const float peakDb = peak > 0.00001f ? 20.0f * std::log10(peak) : -100.0f;
        // With threshold -6, peak 0 dB and slope 0.5 the exponent is -0.15, a gain of about 0.71:
        // 3 of the 6 dB remain.
        if (params.thresholdDb < peakDb)
            target = std::pow(10.0f, (params.thresholdDb - peakDb) * (1.0f - params.slope) * 0.05f);
    }
    const float difference = target - m_gain;
    const float constant = difference < -0.001f ? params.attack : difference > 0.001f ? params.release : 0.0f;
    // A constant of 0.2 covers a tenth of the way: from 1 towards 0.5 gives 0.95. Constants up to
    // 0.02, and differences within 0.001, reach the target at once.
    if (constant > 0.02f)
        target = m_gain + difference * 0.02f / constant;
    m_gain = target;

    const float applied = params.outputGain * m_gain;
    if (valid && applied != 1.0f) {
        // Writing 0 outright silences infinite or NaN samples too, which a multiplication by 0
        // would turn into NaN.
        for (uint64_t i = 0; i < count; ++i)
            samples[i] = applied == 0.0f ? 0.0f : samples[i] * applied;
    }
    if (m_report != nullptr)
        m_report->store(applied, std::memory_order_relaxed);
    ReleaseParameters();
}

}  // namespace sonel
