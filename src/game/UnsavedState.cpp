/*
 * Hashes a packed save image and reseeds from it the state that the image does not carry.
 */
#include "game/UnsavedState.h"

#include "game/CRunningGame.h"
#include "game/NewGameSetup.h"

#include <cstddef>

uint32_t SavedStateDigest(const CGameStateImage& image) {
    uint32_t hash = 2166136261u;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
    for (size_t i = offsetof(CGameStateImage, scenario); i < CGameStateImage::SIZE; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

void ResetUnsavedState(CRunningGame& game, const CGameStateImage& image) {
    // The seed depends on the image alone, so equal images give equal generators.
    SeedNewGame(game, SavedStateDigest(image));
    game.battle = SBattleSetup{};
    game.mission = SEnvoyMission{};
}
