#pragma once
#include "sound/CSonelFXParametersBase.h"

namespace sonel {

// What the level meter reports: per channel (up to 8) the peak since the last read and the RMS over the
// last 30 passes.
struct SLevelMeterResult {
    float peak[8];
    float rms[8];
    uint32_t channels;
};
static_assert(sizeof(SLevelMeterResult) == 68);

// Measures the audio that passes through it (which it leaves unchanged). The processing side writes the
// results; GetParameters reads the newest, and after each read the next pass starts new peaks.
class CSonelFXLevelMeter final : public CSonelFXParametersBase {
public:
    static const FAPORegistrationProperties kRegistration;

    explicit CSonelFXLevelMeter(uint32_t cpuFeatures);

    void GetParameters(void* out, uint32_t size) override;
    void Process(uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
                 FAPOProcessBufferParameters* outputs, bool enabled) override;

private:
    static constexpr uint32_t kHistory = 30;
    [[maybe_unused]] uint32_t m_cpuFeatures;
    float m_peak[8] = {};
    float m_meanSquares[kHistory][8] = {};
    uint32_t m_historyIndex = 0;
    std::atomic<bool> m_reset{false};
};

}  // namespace sonel
