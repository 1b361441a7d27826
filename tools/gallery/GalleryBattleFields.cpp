/*
 * Copies one archive resource over the running game's battlefields, in full or not at all.
 */
#include "GalleryBattleFields.h"

#include "app/screen/CScreenManager.h"
#include "data/BattleFieldSets.h"
#include "game/CRunningGame.h"

#include <cstring>
#include <vector>

namespace gallery {

namespace {

constexpr uint32_t kDefaultBattleFieldsResource = 136;

}  // namespace

bool UseDefaultBattleFields(CGalleryStage& stage, CRunningGame& game) {
    std::vector<uint8_t> bytes;
    // The exact size match keeps the copy from reading past the bytes or replacing only part.
    if (!stage.Screens().ReadResource(kDefaultBattleFieldsResource, bytes) || bytes.size() != sizeof(SBattleFieldSet))
        return false;
    std::memcpy(game.BattleFields(), bytes.data(), bytes.size());
    return true;
}

}  // namespace gallery
