/*
 * Looks up an influence's colour in the running game, checking the number first because it indexes
 * influenceColours directly.
 */
#include "game/InfluencePalette.h"

#include "game/CRunningGame.h"

namespace {
constexpr uint8_t kNoInfluenceColour = 255;
}  // namespace

int32_t InfluencePaletteIndex(const CRunningGame& game, int32_t influence) {
    if (influence < 0 || influence >= static_cast<int32_t>(INFLUENCE_COUNT))
        return -1;
    const uint8_t colour = game.influenceColours[influence];
    return colour == kNoInfluenceColour ? -1 : colour;
}
