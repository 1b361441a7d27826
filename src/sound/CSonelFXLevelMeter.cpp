/*
 * Measures peak and RMS for up to eight channels and hands them to readers as the producer side of
 * the parameter exchange. Each enabled pass fills the whole acquired block, because the block that
 * comes back from an exchange may hold older results. A read raises m_reset, which the next
 * enabled pass consumes.
 */
#include "sound/CSonelFXLevelMeter.h"

#include "sound/EffectBuffers.h"

#include <cmath>

namespace sonel {

const FAPORegistrationProperties CSonelFXLevelMeter::kRegistration = MakeEffectRegistration(
    {0x5EB8D611, 0xFF96, 0x429D, {0x83, 0x65, 0x2D, 0xDF, 0x89, 0xA7, 0xC1, 0xCD}}, "SonelLevelMeterAPO");

CSonelFXLevelMeter::CSonelFXLevelMeter(uint32_t cpuFeatures)
    : CSonelFXParametersBase(&kRegistration, nullptr, sizeof(SLevelMeterResult), true), m_cpuFeatures(cpuFeatures) {}

void CSonelFXLevelMeter::GetParameters(void* out, uint32_t size) {
    CSonelFXParametersBase::GetParameters(out, size);
    m_reset.store(true, std::memory_order_release);
}

void CSonelFXLevelMeter::Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                                 FAPOProcessBufferParameters* outputs, bool enabled) {
    PassThroughFlags(inputCount, inputs, outputCount, outputs);
    if (!enabled)
        return;
    auto* result = static_cast<SLevelMeterResult*>(AcquireParameters());
    // Reading and clearing in one step keeps a request that arrives during the pass for the next
    // one.
    const bool reset = m_reset.exchange(false, std::memory_order_acq_rel);
    const uint32_t channels = std::min<uint32_t>(InputFormat().nChannels, 8);
    float peak[8] = {};
    float meanSquare[8] = {};
    const uint32_t frames = inputCount > 0 && inputs != nullptr ? inputs[0].ValidFrameCount : 0;
    if (IsValidBuffer(inputCount, inputs) && frames > 0) {
        const float* samples = ProcessSamples(inputCount, inputs);
        // Samples are interleaved, so the step is the full channel count even when only eight
        // channels are measured.
        const uint32_t stride = InputFormat().nChannels;
        for (uint32_t ch = 0; ch < channels; ++ch) {
            float sum = 0.0f;
            for (uint32_t f = 0; f < frames; ++f) {
                const float x = samples[size_t{f} * stride + ch];
                peak[ch] = std::max(peak[ch], std::fabs(x));
                sum += x * x;
            }
            meanSquare[ch] = sum / static_cast<float>(frames);
        }
    }
    // Covers all eight slots: absent channels, and passes without valid samples, enter the history
    // as 0.
    for (uint32_t ch = 0; ch < 8; ++ch) {
        if (!reset)
            peak[ch] = std::max(peak[ch], m_peak[ch]);
        m_peak[ch] = peak[ch];
        m_meanSquares[m_historyIndex][ch] = meanSquare[ch];
    }
    for (uint32_t ch = 0; ch < 8; ++ch) {
        float sum = 0.0f;
        for (uint32_t h = 0; h < kHistory; ++h)
            sum += m_meanSquares[h][ch];
        // The factor is 1/30 and must change with kHistory. Unfilled history counts as silence: a
        // first pass with mean square 0.3 gives mean 0.01 and RMS 0.1.
        const float mean = sum * 0.033333335f;
        result->rms[ch] = mean > 0.00001f ? std::sqrt(mean) : 0.0f;
        result->peak[ch] = peak[ch];
    }
    // May exceed 8, although the arrays hold eight entries.
    result->channels = InputFormat().nChannels;
    m_historyIndex = (m_historyIndex + 1) % kHistory;
    ReleaseParameters();
}

}  // namespace sonel
