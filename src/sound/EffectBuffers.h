#pragma once
#include <FAPO.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sonel {

// The in-place f32 buffer of a Process call, or null when there is none.
inline float* ProcessSamples(uint32_t inputCount, const FAPOProcessBufferParameters* inputs) {
    return inputCount > 0 && inputs != nullptr ? static_cast<float*>(inputs[0].pBuffer) : nullptr;
}
inline bool IsValidBuffer(uint32_t inputCount, const FAPOProcessBufferParameters* inputs) {
    return inputCount > 0 && inputs != nullptr && inputs[0].pBuffer != nullptr &&
           inputs[0].BufferFlags == FAPO_BUFFER_VALID;
}
// The largest absolute sample of all channels.
inline float PeakOf(const float* samples, uint64_t count) {
    float peak = 0.0f;
    for (uint64_t i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

}  // namespace sonel
