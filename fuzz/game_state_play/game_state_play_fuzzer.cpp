// Reads the input as a serialised game-state image (plain byte order, then reversed) and, when the image
// passes its checks, resumes the game it holds and plays some months of it headless, battles and all. The
// image checks must keep out every value the rules use as an index, a count or a kind: whatever passes them
// has to play without a read or write outside a table, and without a list that never ends.
#include "battle/CBattleStage.h"
#include "data/CArchive.h"
#include "game/CHeadlessGameFlow.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"
#include "game/TurnMachine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// Turn steps played on each image that loads: a few months, so that the month change, the rulers' passes
// and the end-of-turn battles all run.
constexpr int PLAY_STEPS = 40;

void PlayImage(const CGameStateImage& image, uint32_t seed) {
    // A fresh game per input: nothing of one input's play may reach the next.
    auto game = std::make_unique<CRunningGame>();
    CBattleStage battles;
    CHeadlessGameFlow flow;
    game->SetPorts({.flow = &flow, .battles = &battles});
    if (UnpackGameState(image, *game) != EImageFault::None)
        return;
    ResumeAfterLoad(*game);
    game->SeedRulesRandom(seed);
    game->calendar.yearLimit = static_cast<uint16_t>(game->calendar.year + 2);
    game->running = true;
    try {
        for (int step = 0; step < PLAY_STEPS && game->running; ++step)
            RunTurnStep(*game);
    } catch (const CGameUnwind&) {
        // The game ended (or returned to the title): a normal outcome of play.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CGameStateImage* const image = new CGameStateImage();
    // libFuzzer and the replay driver both hand over a buffer of exactly the input's size, so a read past it
    // is caught without a copy of its own. A loading archive only reads its buffer.
    if (size == 0 || size > UINT32_MAX)
        return 0;
    uint32_t seed = 0;
    for (size_t i = 0; i < size && i < 64; ++i)
        seed = seed * 31 + data[size - 1 - i];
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
