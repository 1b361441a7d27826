// Reads the input as a serialised game-state image (plain byte order, then reversed), and when the image
// passes its checks unpacks it into a running game, walks every list it holds, rebuilds the lists from the
// records and packs the game again. A list that does not end is a failure of the checks.
#include "data/CArchive.h"
#include "game/CRunningGame.h"
#include "game/GameImages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Follows a list; aborts when it is longer than the table it lives in, which only a loop can make it.
template <class T, class Next>
void Walk(const T* head, uint32_t limit, Next next) {
    uint32_t steps = 0;
    for (const T* at = head; at != nullptr; at = next(at))
        if (++steps > limit)
            std::abort();
}

void WalkAll(CRunningGame& game) {
    const auto nextGeneral = [](const SGeneralData* g) { return g->next; };
    for (uint8_t c = 0; c < COUNTRY_COUNT; ++c) {
        const SCountryData* country = game.Country(c);
        Walk(country->governor, GENERAL_COUNT, nextGeneral);
        Walk(country->freeGenerals, GENERAL_COUNT, nextGeneral);
        Walk(country->hiddenGenerals, GENERAL_COUNT, nextGeneral);
        const SCarriedBattleData& battle = *game.CarriedBattle(c);
        for (const SBattleSide& side : battle.sides) {
            Walk(side.units, GENERAL_COUNT, nextGeneral);
            Walk(side.prisoners, GENERAL_COUNT, nextGeneral);
        }
    }
    for (uint8_t i = 0; i < INFLUENCE_COUNT; ++i)
        Walk(game.Influence(i)->firstCountry, COUNTRY_COUNT, [](const SCountryData* c) { return c->nextCountry; });
    Walk(game.turn.pendingGenerals, GENERAL_COUNT, nextGeneral);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Set up once: the image and the game are large.
    static CGameStateImage* const image = new CGameStateImage();
    static CRunningGame* const game = new CRunningGame();
    // libFuzzer and the replay driver both hand over a buffer of exactly the input's size, so a read past it
    // is caught without a copy of its own (an image-sized copy per input cost a fresh mapping each time). A
    // loading archive only reads its buffer.
    if (size == 0 || size > UINT32_MAX)
        return 0;
    for (const int32_t mode : {CArchive::MODE_LOAD, CArchive::MODE_LOAD_REVERSED}) {
        CArchive archive;
        if (!archive.Open(mode, static_cast<uint32_t>(size), const_cast<uint8_t*>(data)))
            return 0;
        if (image->Serialize(archive) == 0)
            return 0;
        if (UnpackGameState(*image, *game) != EImageFault::None)
            continue;
        WalkAll(*game);
        PackGameState(*game, *image);
        if (UnpackIntoRunningGame(image->scenario, *game, true) != EImageFault::None)
            std::abort();  // an image packed from a game must pass
        WalkAll(*game);
    }
    return 0;
}
