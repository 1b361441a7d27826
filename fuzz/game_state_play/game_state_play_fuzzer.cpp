// Reads the input as a serialised game-state image (plain byte order, then reversed) and, when the image
// passes its checks, resumes the game it holds and plays some months of it headless, battles and all. The
// image checks must keep out every value the rules use as an index, a count or a kind: whatever passes them
// has to play without a read or write outside a table, and without a list that never ends.
#include "data/CArchive.h"
#include "fuzz/PlayLoadedGame.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void PlayImage(const CGameStateImage& image, uint32_t seed) {
    // A fresh game per input: nothing of one input's play may reach the next.
    auto game = std::make_unique<CRunningGame>();
    if (UnpackGameState(image, *game) != EImageFault::None)
        return;
    fuzz_support::PlayLoadedGame(*game, seed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGameStateImage* const image = new CGameStateImage();
    // libFuzzer and the replay driver both hand over a buffer of exactly the input's size, so a read past it
    // is caught without a copy of its own. A loading archive only reads its buffer.
    if (size == 0 || size > UINT32_MAX)
        return 0;
    const uint32_t seed = fuzz_support::SeedFromInput(data, size);
    for (const int32_t mode : {CArchive::MODE_LOAD, CArchive::MODE_LOAD_REVERSED}) {
        CArchive archive;
        if (!archive.Open(mode, static_cast<uint32_t>(size), const_cast<uint8_t*>(data)))
            return 0;
        if (image->Serialize(archive) == 0)
            return 0;
        PlayImage(*image, seed);
    }
    return 0;
}
