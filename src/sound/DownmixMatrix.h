#pragma once
#include <cstdint>
#include <vector>

namespace sonel {

// The main submix's eight channels, in order.
enum EBusChannel : uint32_t {
    BUS_FRONT_LEFT, BUS_FRONT_RIGHT, BUS_CENTRE, BUS_LFE, BUS_SIDE_LEFT, BUS_SIDE_RIGHT, BUS_BACK_LEFT, BUS_BACK_RIGHT,
};

struct SDownmix {
    enum class EResult { NoMatrix, Matrix, Fail } result = EResult::NoMatrix;
    uint32_t speakers = 0;       // n: the channels the content is folded into
    std::vector<float> levels;   // 8 sources x the mastering voice's channels, [destination][source]
};

// The main submix's output matrix onto the mastering voice: with front left and right in the device's mask,
// n = min(speaker channels, mastering channels) (2..8, else Fail), falling back to 2 when the device's mask
// does not have the layout of n. Destinations from n up to the mastering channel count stay silent.
SDownmix BuildDownmix(uint32_t speakerChannels, uint32_t masteringChannels, uint32_t deviceMask);

}  // namespace sonel
