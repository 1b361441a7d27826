/*
 * Turns ruler indices into map colours and computes the pulse that brightens them. For a
 * highlight, an index gives red, green and blue, a phase gives a level, and BrightenMapColour
 * combines the two. No mutable state is kept between calls.
 */
#include "app/mainmap/MapColours.h"

namespace {

constexpr uint32_t kPalette[kRulerPaletteCount] = {
    0xffe82828, 0xff007838, 0xff2800d0, 0xff29658c, 0xff700020, 0xff5a5a5a, 0xffdfde20, 0xff48e4e9, 0xffb19bf5,
    0xff87d390, 0xff363636, 0xff0c5ef2, 0xffac85a2, 0xff46165b, 0xff17008f, 0xff31c789, 0xff7a43c4, 0xffb99185,
    0xff81ffc5, 0xff799900, 0xff003946, 0xff803a42, 0xff9c9c9c, 0xff416473, 0xff9d5b00, 0xff4f2baa, 0xff5151f2,
    0xff26a8c8, 0xff198be6, 0xff54a0c2, 0xff772b93, 0xff940077, 0xff1e4686, 0xff507100, 0xff6499f6, 0xff5c4912,
    0xffb76b86, 0xffc38e00, 0xff3ca500, 0xff4f34ef, 0xff80cdff, 0xff00ffd8, 0xff77b570, 0xff485a00, 0xff75bce5,
    0xff889bf8, 0xffad8cbd, 0xfff325f4, 0xff2cf425, 0xff0d8189, 0xffcba57f, 0xffa86f00, 0xff1d80b3, 0xffa6b76e,
    0xff32ff32, 0xff17ffa5, 0xfffbff71, 0xff3042b3, 0xff6f87ff, 0xffff86ae,
};

// Moves the channel towards 255 and drops the fraction: 55 with factor 0.5 and level 1 gives 155.
// Factor times level must stay within 0-1, or the result can leave the byte's range.
uint8_t Brighten(uint8_t channel, float factor, float level) {
    return static_cast<uint8_t>(static_cast<float>(channel) + static_cast<float>(255 - channel) * factor * level);
}

}  // namespace

uint32_t GetRulerPaletteColour(int32_t index) {
    // Only the low byte counts: 256 wraps to entry 0, while -1 becomes 255 and gives black.
    const uint8_t byte = static_cast<uint8_t>(index);
    return byte < kRulerPaletteCount ? kPalette[byte] : 0xff000000u;
}

SMapRgb GetMapHighlightColour(int32_t index) {
    if (index >= 0 && index < kRulerPaletteCount) {
        const uint32_t word = kPalette[index];
        return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16)};
    }
    if (index == kRulerPaletteCount)
        return {255, 0, 0};
    return {0, 0, 0};
}

float MapHighlightLevel(int32_t phase) {
    if (phase < 60)
        return 0.0f;
    if (phase < 96)
        return static_cast<float>(phase - 60) / 36.0f;
    // Phase 114 gives 0.5; beyond 132 the level turns negative, so callers must wrap the phase
    // first.
    return 1.0f - static_cast<float>(phase - 96) / 36.0f;
}

uint32_t BrightenMapColour(SMapRgb base, float factor, float level) {
    return 0xff000000u | (uint32_t{Brighten(base.blue, factor, level)} << 16) |
           (uint32_t{Brighten(base.green, factor, level)} << 8) | Brighten(base.red, factor, level);
}
