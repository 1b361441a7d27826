/*
 * Builds a running game for tests out of the text world kept in the source tree: the text is
 * parsed, turned into scenario bytes, copied into an image and unpacked into the game. The heap
 * guard lends its block to the shared app heap manager, so a test declares it before anything that
 * allocates from that heap.
 */
#pragma once
// The demo world as a running game, with the first influence's ruler in command at his home country.
#include "runtime/CAppHeapManager.h"
#include "data/CScenarioImage.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameImages.h"
#include "tools/lib/DemoWorld.h"
#include "tools/lib/ReadWholeFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace infotest {

// The game heap the dialogs' list rows come from, for one test.
class ScopedGameHeap {
public:
    ScopedGameHeap() : m_block(new (std::align_val_t{16}) uint8_t[kSize]) {
        GetAppHeapManager()->GetGameHeap().Init(m_block, kSize);
    }
    // The manager is detached before the block is freed, so it never holds a dangling pointer; the
    // delete repeats the 16-byte alignment of the new.
    ~ScopedGameHeap() {
        GetAppHeapManager()->GetGameHeap().Init(nullptr, 0);
        ::operator delete[](m_block, std::align_val_t{16});
    }
    // A copy would free the same block twice.
    ScopedGameHeap(const ScopedGameHeap&) = delete;
    ScopedGameHeap& operator=(const ScopedGameHeap&) = delete;

private:
    static constexpr uint32_t kSize = 16u << 20;
    uint8_t* m_block;
};

inline std::unique_ptr<CRunningGame> MakeDemoGame() {
    std::vector<uint8_t> text;
    if (!kvtools::ReadWholeFile(std::string(KV_SOURCE_DIR) + "/assets/world.txt", text))
        return nullptr;
    const kvtools::DemoWorld world = kvtools::ParseDemoWorld(std::string(text.begin(), text.end()));
    const std::vector<uint8_t> bytes = kvtools::BuildDemoScenario(world);
    auto image = std::make_unique<CScenarioImage>();
    // The smaller size bounds the copy, so a longer scenario is cut at the image's end.
    std::memcpy(image->bytes, bytes.data(), std::min<size_t>(bytes.size(), CScenarioImage::SIZE));
    auto game = std::make_unique<CRunningGame>();
    if (UnpackIntoRunningGame(*image, *game, true) != EImageFault::None)
        return nullptr;
    game->turn.humanFlags[0] = 1;
    game->turn.currentInfluence = game->Influence(0);
    game->turn.currentRuler = game->Influence(0)->ruler;
    game->turn.currentCountry = game->Country(0);
    ClearKnownCountries(*game);
    ClearKnownGenerals(*game);
    return game;
}

}  // namespace infotest
