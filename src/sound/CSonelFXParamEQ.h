/*
 * Declares a four-band equaliser whose bands share one parameter block and one kernel, while each
 * keeps its own filter state.
 */
#pragma once
#include "sound/BiquadKernels.h"
#include "sound/CSonelFXParametersBase.h"

namespace sonel {

struct SParamEQParams {
    SBiquadCoefficients bands[4];
};
// Four bands of 24 bytes fill kMaxBlockSize exactly. The base constructor caps larger blocks, and
// SetParameters would then refuse the full structure because its size differs.
static_assert(sizeof(SParamEQParams) == 96);

// Four biquad bands in series (band 0 first); a band whose enabled word is 0 is skipped.
class CSonelFXParamEQ final : public CSonelFXParametersBase {
public:
    static const FAPORegistrationProperties kRegistration;

    explicit CSonelFXParamEQ(uint32_t cpuFeatures);

    HRESULT LockForProcess(uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs, uint32_t outputCount,
                           const FAPOLockForProcessBufferParameters* outputs) override;
    void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                 FAPOProcessBufferParameters* outputs, bool enabled) override;

private:
    void ClearStates();

    [[maybe_unused]] uint32_t m_cpuFeatures;
    BiquadKernel m_kernel = nullptr;
    SBiquadState m_bands[4]{};
};

}  // namespace sonel
