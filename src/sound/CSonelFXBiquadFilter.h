#pragma once
#include "sound/BiquadKernels.h"
#include "sound/CSonelFXParametersBase.h"

namespace sonel {

// One biquad filter on a voice; its parameter block is an SBiquadCoefficients. Coefficients with enabled 0
// pass the audio unchanged (and clear the history).
class CSonelFXBiquadFilter final : public CSonelFXParametersBase {
public:
    static const FAPORegistrationProperties kRegistration;

    explicit CSonelFXBiquadFilter(uint32_t cpuFeatures);

    HRESULT LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs, uint32_t outputCount,
                           const FAPOLockForProcessBufferParameters* outputs) override;
    void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                 FAPOProcessBufferParameters* outputs, bool enabled) override;

    const SBiquadState& State() const { return m_state; }

private:
    [[maybe_unused]] uint32_t m_cpuFeatures;
    SBiquadState m_state{};
    BiquadKernel m_kernel = nullptr;
};

}  // namespace sonel
