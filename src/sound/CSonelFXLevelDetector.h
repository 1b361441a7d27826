#pragma once
#include "sound/CSonelFXParametersBase.h"

namespace sonel {

struct SLevelDetectorParams {
    float threshold;  // linear peak
    float holdTime;   // seconds
};
static_assert(sizeof(SLevelDetectorParams) == 8);

// Reports the peak level of each pass; once the level has stayed at or below the threshold for the hold
// time (0.01 s per pass), the reported level is negated, so its sign bit says "silent".
class CSonelFXLevelDetector final : public CSonelFXParametersBase {
public:
    static const FAPORegistrationProperties kRegistration;

    CSonelFXLevelDetector(uint32_t cpuFeatures, std::atomic<float>* report);

    void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                 FAPOProcessBufferParameters* outputs, bool enabled) override;

private:
    std::atomic<float>* m_report;
    [[maybe_unused]] uint32_t m_cpuFeatures;
    float m_hold = 0.0f;
};

}  // namespace sonel
