/*
 * Runs four biquads in turn over the same buffer, so each band filters what the band before it
 * left there. One parameter block carries the coefficients of all four, and they are taken
 * together at the start of a pass; the histories stay in m_bands between passes. One kernel,
 * picked at lock time from the channel count, serves every band.
 */
#include "sound/CSonelFXParamEQ.h"

#include "sound/EffectBuffers.h"

namespace sonel {

const FAPORegistrationProperties CSonelFXParamEQ::kRegistration = MakeEffectRegistration(
    {0x86149148, 0xA202, 0x4D0B, {0x95, 0xD7, 0x7E, 0x12, 0x4B, 0x9F, 0x88, 0x41}}, "SonelParametricEqualizerAPO");

CSonelFXParamEQ::CSonelFXParamEQ(uint32_t cpuFeatures)
    : CSonelFXParametersBase(&kRegistration, nullptr, sizeof(SParamEQParams), false), m_cpuFeatures(cpuFeatures) {}

HRESULT CSonelFXParamEQ::LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                                        uint32_t outputCount, const FAPOLockForProcessBufferParameters* outputs) {
    // Reset first, so that after a failed lock no kernel from an earlier format remains.
    m_kernel = nullptr;
    const HRESULT result = CSonelFXBase::LockForProcess(inputCount, inputs, outputCount, outputs);
    if (platform::audio::Succeeded(result))
        m_kernel = PickBiquadKernel(InputFormat().nChannels);
    return result;
}

// Run for disabled passes and invalid buffers, so that audio after a gap isn't filtered with
// history from before it.
void CSonelFXParamEQ::ClearStates() {
    for (SBiquadState& band : m_bands)
        band.Clear();
}

void CSonelFXParamEQ::Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                              FAPOProcessBufferParameters* outputs, bool enabled) {
    PassThroughFlags(inputCount, inputs, outputCount, outputs);
    if (!enabled) {
        ClearStates();
        return;
    }
    const SParamEQParams params = *static_cast<const SParamEQParams*>(AcquireParameters());
    // Replaces only the coefficients; each band's history continues, so a parameter change doesn't
    // restart the filters.
    for (int b = 0; b < 4; ++b)
        m_bands[b].coefficients = params.bands[b];
    if (!IsValidBuffer(inputCount, inputs)) {
        ClearStates();
    } else {
        float* samples = ProcessSamples(inputCount, inputs);
        const uint32_t channels = InputFormat().nChannels;
        for (SBiquadState& band : m_bands) {
            if (band.coefficients.enabled == 0)
                continue;
            // The general routine covers channel counts without a kernel; beyond
            // kBiquadMaxChannels the band leaves the samples alone.
            if (m_kernel != nullptr)
                m_kernel(band, samples, inputs[0].ValidFrameCount);
            else if (channels <= kBiquadMaxChannels)
                ProcessBiquadGeneral(band, samples, inputs[0].ValidFrameCount, channels);
        }
    }
    ReleaseParameters();
}

}  // namespace sonel
