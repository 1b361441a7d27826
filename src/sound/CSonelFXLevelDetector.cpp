/*
 * Measures the peak of each pass and stores it in the atomic given by the creator, without
 * changing the audio. A pass above the threshold refills m_hold; the others run it down, and once
 * it is used up the stored level turns negative.
 */
#include "sound/CSonelFXLevelDetector.h"

#include "sound/EffectBuffers.h"

namespace sonel {

const FAPORegistrationProperties CSonelFXLevelDetector::kRegistration = MakeEffectRegistration(
    {0x961E9297, 0xCB01, 0x45B0, {0xBD, 0x09, 0xD7, 0x0C, 0x92, 0xFB, 0xC9, 0x39}}, "SonelLevelDetectorAPO");

CSonelFXLevelDetector::CSonelFXLevelDetector(uint32_t cpuFeatures, std::atomic<float>* report)
    : CSonelFXParametersBase(&kRegistration, nullptr, sizeof(SLevelDetectorParams), false),
      m_report(report),
      m_cpuFeatures(cpuFeatures) {}

void CSonelFXLevelDetector::Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs,
                                    uint32_t outputCount, FAPOProcessBufferParameters* outputs, bool enabled) {
    PassThroughFlags(inputCount, inputs, outputCount, outputs);
    if (!enabled) {
        m_hold = 0.0f;
        // Negative zero compares equal to 0, yet its sign bit still marks silence.
        if (m_report != nullptr)
            m_report->store(-0.0f, std::memory_order_relaxed);
        return;
    }
    const SLevelDetectorParams params = *static_cast<const SLevelDetectorParams*>(AcquireParameters());
    float level = 0.0f;
    if (IsValidBuffer(inputCount, inputs))
        level = PeakOf(ProcessSamples(inputCount, inputs), uint64_t{inputs[0].ValidFrameCount} * InputFormat().nChannels);
    if (level > params.threshold) {
        m_hold = params.holdTime;
    } else {
        // With holdTime 0.025, m_hold goes 0.015, 0.005, -0.005, so the third quiet pass in a row
        // is the first one negated.
        m_hold -= 0.01f;
        if (m_hold <= 0.0f) {
            m_hold = 0.0f;
            level = -level;
        }
    }
    if (m_report != nullptr)
        m_report->store(level, std::memory_order_relaxed);
    ReleaseParameters();
}

}  // namespace sonel
