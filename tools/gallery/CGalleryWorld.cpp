/*
 * Builds a running game from two of the stage's resources. The messages come first, then the
 * scenario is unpacked into game and ruler 0 is put in command. A scenario that can't be read or
 * unpacked leaves Ready() false, and the destructor frees the message table if its loading
 * succeeded.
 */
#include "CGalleryWorld.h"

#include "app/screen/CScreenManager.h"
#include "util/MessageTable.h"
#include "data/CScenarioImage.h"
#include "game/GameImages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace gallery {

namespace {

constexpr uint32_t kWorldScenarioResource = 150;
constexpr uint32_t kWorldMessagesResource = 135;

}  // namespace

CGalleryWorld::CGalleryWorld(CGalleryStage& stage) {
    std::vector<uint8_t> bytes;
    if (stage.Screens().ReadResource(kWorldMessagesResource, bytes))
        m_messages = LoadMessageTable(bytes.data(), static_cast<uint32_t>(bytes.size()));
    auto image = std::make_unique<CScenarioImage>();
    if (!stage.Screens().ReadResource(kWorldScenarioResource, bytes))
        return;
    // Copying at most SIZE bytes keeps a longer resource from running past the image.
    std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
    if (UnpackIntoRunningGame(*image, game, true) != EImageFault::None)
        return;
    game.turn.humanFlags[0] = 1;
    game.turn.currentInfluence = game.Influence(0);
    game.turn.currentRuler = game.Influence(0)->ruler;
    game.turn.currentCountry = game.Country(0);
    m_ready = true;
}

CGalleryWorld::~CGalleryWorld() {
    if (m_messages)
        FreeMessageTable();
}

}  // namespace gallery
