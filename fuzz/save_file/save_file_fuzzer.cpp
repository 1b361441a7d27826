// Save files from outside: the input is checked as a save file of every data kind (with that kind's size
// bounds) and, when it passes, its payload is loaded through the save-data manager into stores set up once
// (a user scenario also into the editor's scenario copy). A game slot and a user scenario outside the editor
// are taken by a running game, fresh for each input, as the program takes them: a game slot that passes the
// image checks then plays some months. Each input is tried twice: as it stands, which
// fuzzes the file's own checks, and with its size field and word sum made right, so that mutations of the
// payload (a changed scrambled byte is a changed plain byte) reach the payload's readers instead of
// stopping at the sum.
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/EditorModeFlag.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"
#include "fuzz/PlayLoadedGame.h"
#include "game/CRunningGame.h"
#include "game/CRunningGameSaveSide.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

struct Setup {
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
};

// The input with its size field and its word sum made right for its payload and key: one copy of exactly
// the input's size, its payload unscrambled in place for the sum and scrambled back (the scramble is its own
// inverse).
std::vector<uint8_t> WithRightSum(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    if (size < SAVE_FILE_PREFIX_SIZE || size > UINT32_MAX)
        return file;
    const uint32_t fileSize = static_cast<uint32_t>(size);
    for (int i = 0; i < 4; ++i)
        file[static_cast<size_t>(i)] = static_cast<uint8_t>(fileSize >> (8 * i));
    uint8_t* const payload = file.data() + SAVE_FILE_PREFIX_SIZE;
    const size_t payloadSize = size - SAVE_FILE_PREFIX_SIZE;
    const auto key = static_cast<uint16_t>(file[258] | file[259] << 8);
    ApplyFileScramble(payload, payloadSize, key);
    const uint16_t sum = ComputeWordSum16(payload, payloadSize);
    ApplyFileScramble(payload, payloadSize, key);
    file[256] = static_cast<uint8_t>(sum);
    file[257] = static_cast<uint8_t>(sum >> 8);
    return file;
}

// Loads a game slot or a user scenario into a running game of its own; a game slot that it takes plays on.
bool LoadIntoRunningGame(Setup& setup, const std::vector<uint8_t>& payload, int32_t kind, uint32_t seed) {
    auto game = std::make_unique<CRunningGame>();
    CRunningGameSaveSide side(*game);
    setup.manager.SetRunningGameSide(&side);
    const bool loaded = setup.manager.Load(payload.data(), static_cast<uint32_t>(payload.size()), kind);
    setup.manager.SetRunningGameSide(nullptr);
    if (loaded && kind == SAVE_DATA_GAME_SLOT)
        fuzz_support::PlayLoadedGame(*game, seed);
    return loaded;
}

size_t LoadEveryKind(Setup& setup, const uint8_t* data, size_t size) {
    const uint32_t seed = fuzz_support::SeedFromInput(data, size);
    size_t sink = 0;
    for (int32_t kind = SAVE_DATA_OPTIONS; kind <= SAVE_DATA_OLD_GENERALS; ++kind) {
        setup.manager.ClearHeaders();
        const uint32_t capacity = setup.manager.GetSaveDataPayloadSize(kind);
        const bool sized = kind == SAVE_DATA_USER_SCENARIO || kind == SAVE_DATA_GAME_SLOT;
        SSaveFileHeader header{};
        std::vector<uint8_t> payload;
        const ESaveFileFault fault = ParseSaveFile(data, size, sized ? 4 : capacity, capacity,
                                                   kind == SAVE_DATA_GAME_SLOT ? 3 : -1, header, payload);
        if (fault != ESaveFileFault::NONE)
            continue;
        const bool taken = kind == SAVE_DATA_USER_SCENARIO || kind == SAVE_DATA_GAME_SLOT
                               ? LoadIntoRunningGame(setup, payload, kind, seed)
                               : setup.manager.Load(payload.data(), static_cast<uint32_t>(payload.size()), kind);
        if (taken)
            sink += payload.size();
        // A user scenario loaded in the editor goes on through the image checks into the scenario copy.
        if (kind == SAVE_DATA_USER_SCENARIO) {
            EditorModeFlag = 1;
            if (setup.manager.Load(payload.data(), static_cast<uint32_t>(payload.size()), kind))
                sink += payload.size();
            EditorModeFlag = 0;
        }
    }
    return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // libFuzzer and the replay driver both hand over a buffer of exactly the input's size, and the corrected
    // copy has that size too, so that any read past either is caught.
    size_t sink = LoadEveryKind(setup, data, size);
    const std::vector<uint8_t> corrected = WithRightSum(data, size);
    sink += LoadEveryKind(setup, corrected.data(), corrected.size());
    return sink == 0xFFFFFFFF ? 1 : 0;
}
