#pragma once
#include "sound/CSonelFXParametersBase.h"

namespace sonel {

struct SLimiterParams {
    float slope;        // the part of an overshoot that remains: 0 limits hard, 1 or more turns limiting off
    float thresholdDb;
    float attack;       // smoothing constants: above 0.02, the gain moves 0.02 / constant of the way per pass
    float release;
    float outputGain;
};
static_assert(sizeof(SLimiterParams) == 20);

// A peak limiter: lowers the gain when a pass's peak exceeds the threshold, smoothly, and applies the
// output gain. Reports the gain applied after every pass.
class CSonelFXSimpleLimiter final : public CSonelFXParametersBase {
public:
    static const FAPORegistrationProperties kRegistration;
    static constexpr SLimiterParams kDefaults{1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // report: where the applied gain is written after every Process (or null); other threads may read it
    // at any time.
    CSonelFXSimpleLimiter(uint32_t cpuFeatures, std::atomic<float>* report);

    void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                 FAPOProcessBufferParameters* outputs, bool enabled) override;

    float GetCurrentGain() const { return m_gain; }

private:
    std::atomic<float>* m_report;
    [[maybe_unused]] uint32_t m_cpuFeatures;
    float m_gain = 1.0f;
};

}  // namespace sonel
