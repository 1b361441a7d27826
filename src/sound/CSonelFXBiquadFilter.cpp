/*
 * Filters a voice's samples in place through one biquad. LockForProcess picks a kernel for the
 * locked channel count, and each enabled pass loads the current coefficients into m_state, next to
 * the history that carries the filter from one pass to the next. A disabled pass, an invalid
 * buffer or switched-off coefficients clear that state, so filtering never resumes on samples from
 * before a gap.
 */
#include "sound/CSonelFXBiquadFilter.h"

#include "sound/EffectBuffers.h"

namespace sonel {

const FAPORegistrationProperties CSonelFXBiquadFilter::kRegistration = MakeEffectRegistration(
    {0xA36B5CEE, 0xC873, 0x4BAE, {0xB6, 0x7D, 0x16, 0xA9, 0xB9, 0x92, 0xEA, 0xD4}}, "SonelBiquadFilterAPO");

CSonelFXBiquadFilter::CSonelFXBiquadFilter(uint32_t cpuFeatures)
    : CSonelFXParametersBase(&kRegistration, nullptr, sizeof(SBiquadCoefficients), false), m_cpuFeatures(cpuFeatures) {}

HRESULT CSonelFXBiquadFilter::LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                                             uint32_t outputCount, const FAPOLockForProcessBufferParameters* outputs) {
    // Dropped before the base call, so a failed lock can't leave a kernel chosen for an earlier
    // format.
    m_kernel = nullptr;
    const HRESULT result = CSonelFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
    if (platform::audio::Succeeded(result))
        m_kernel = PickBiquadKernel(InputFormat().nChannels);
    return result;
}

void CSonelFXBiquadFilter::Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                                   FAPOProcessBufferParameters* outputs, bool enabled) {
    PassThroughFlags(inputCount, inputs, outputCount, outputs);
    if (!enabled) {
        m_state.Clear();
        return;
    }
    m_state.coefficients = *static_cast<const SBiquadCoefficients*>(AcquireParameters());
    const uint32_t channels = InputFormat().nChannels;
    if (IsValidBuffer(inputCount, inputs) && m_state.coefficients.enabled != 0) {
        float* samples = ProcessSamples(inputCount, inputs);
        // Without a kernel the general routine runs, up to kBiquadMaxChannels; above that the
        // samples stay unfiltered.
        if (m_kernel != nullptr)
            m_kernel(m_state, samples, inputs[0].ValidFrameCount);
        else if (channels <= kBiquadMaxChannels)
            ProcessBiquadGeneral(m_state, samples, inputs[0].ValidFrameCount, channels);
    } else {
        m_state.Clear();
    }
    ReleaseParameters();
}

}  // namespace sonel
