/*
 * Builds the level table that folds the eight bus channels into the channels of the device. The
 * channel counts give a candidate n, the device mask confirms it or sends it back to stereo, and
 * the switch then writes the few levels that are not zero.
 */
#include "sound/DownmixMatrix.h"

#include <algorithm>

namespace sonel {
namespace {

// The mask must match exactly; one extra bit means stereo. Two needs no test here, since
// BuildDownmix has already found both front bits.
bool LayoutMatches(uint32_t n, uint32_t mask) {
    switch (n) {
    case 2: return true;
    case 3: return mask == 0xB;
    case 4: return mask == 0x33 || mask == 0x603;
    case 5: return mask == 0x607 || mask == 0x37;
    case 6: return mask == 0x60F || mask == 0x3F;
    case 7: return mask == 0x70F;
    case 8: return mask == 0x63F;
    default: return false;
    }
}

}  // namespace

SDownmix BuildDownmix(uint32_t speakerChannels, uint32_t masteringChannels, uint32_t deviceMask) {
    SDownmix mix;
    if ((deviceMask & 0x3) != 0x3)
        return mix;
    uint32_t n = std::min(speakerChannels, masteringChannels);
    if (n < 2 || n > 8) {
        mix.result = SDownmix::EResult::Fail;
        return mix;
    }
    // With 6 speaker channels, 8 mastering channels and mask 0x63F, n is 6, the layout differs,
    // and stereo goes out on the first two of eight destinations.
    if (!LayoutMatches(n, deviceMask))
        n = 2;
    mix.result = SDownmix::EResult::Matrix;
    mix.speakers = n;
    mix.levels.assign(size_t{8} * masteringChannels, 0.0f);
    // Rows are destinations, eight sources each: front right to destination 1 lands at index 9.
    const auto set = [&](uint32_t source, uint32_t destination, float level) {
        mix.levels[size_t{destination} * 8 + source] = level;
    };
    // About 3 dB down, half the power.
    constexpr float h = 0.707f;
    switch (n) {
    case 2:
    case 3:
        set(BUS_FRONT_LEFT, 0, 1.0f);
        set(BUS_FRONT_RIGHT, 1, 1.0f);
        for (uint32_t s : {BUS_CENTRE, BUS_SIDE_LEFT, BUS_BACK_LEFT})
            set(s, 0, h);
        for (uint32_t s : {BUS_CENTRE, BUS_SIDE_RIGHT, BUS_BACK_RIGHT})
            set(s, 1, h);
        // In plain stereo the LFE channel is dropped; cases 4 and 5 drop it too.
        if (n == 3)
            set(BUS_LFE, 2, 1.0f);
        break;
    case 4:
        set(BUS_FRONT_LEFT, 0, 1.0f);
        set(BUS_FRONT_RIGHT, 1, 1.0f);
        set(BUS_CENTRE, 0, h);
        set(BUS_CENTRE, 1, h);
        set(BUS_SIDE_LEFT, 2, 1.0f);
        set(BUS_BACK_LEFT, 2, 1.0f);
        set(BUS_SIDE_RIGHT, 3, 1.0f);
        set(BUS_BACK_RIGHT, 3, 1.0f);
        break;
    case 5:
        set(BUS_FRONT_LEFT, 0, 1.0f);
        set(BUS_FRONT_RIGHT, 1, 1.0f);
        set(BUS_CENTRE, 2, 1.0f);
        set(BUS_SIDE_LEFT, 3, 1.0f);
        set(BUS_BACK_LEFT, 3, 1.0f);
        set(BUS_SIDE_RIGHT, 4, 1.0f);
        set(BUS_BACK_RIGHT, 4, 1.0f);
        break;
    case 6:
    case 7: {
        for (uint32_t s = 0; s < 4; ++s)
            set(s, s, 1.0f);
        // Sides and backs share one pair. With seven channels that pair moves up to 5 and 6, and
        // destination 4 stays silent.
        const uint32_t left = n == 6 ? 4 : 5;
        set(BUS_SIDE_LEFT, left, 1.0f);
        set(BUS_BACK_LEFT, left, 1.0f);
        set(BUS_SIDE_RIGHT, left + 1, 1.0f);
        set(BUS_BACK_RIGHT, left + 1, 1.0f);
        break;
    }
    // Only 8 gets here. The bus has sides before backs and the device order is the reverse, so the
    // pairs cross over.
    default:
        for (uint32_t s = 0; s < 4; ++s)
            set(s, s, 1.0f);
        set(BUS_BACK_LEFT, 4, 1.0f);
        set(BUS_BACK_RIGHT, 5, 1.0f);
        set(BUS_SIDE_LEFT, 6, 1.0f);
        set(BUS_SIDE_RIGHT, 7, 1.0f);
        break;
    }
    return mix;
}

}  // namespace sonel
