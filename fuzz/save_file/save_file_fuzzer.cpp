// Save files from outside: the input is checked as a save file of every data kind (with that kind's size
// bounds) and, when it passes, its payload is loaded through the save-data manager into stores set up once
// (a user scenario also into the editor's scenario copy).
#include "data/CRegisteredGeneralStore.h"
#include "data/CSaveDataManager.h"
#include "data/EditorModeFlag.h"
#include "data/SOptionData.h"
#include "data/SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Setup {
    SOptionData options{};
    CRegisteredGeneralStore store;
    CSaveDataManager manager{options, store};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::vector<uint8_t> file(data, data + size);
    size_t sink = 0;
    for (int32_t kind = SAVE_DATA_OPTIONS; kind <= SAVE_DATA_OLD_GENERALS; ++kind) {
        setup.manager.ClearHeaders();
        const uint32_t capacity = setup.manager.GetSaveDataPayloadSize(kind);
        const bool sized = kind == SAVE_DATA_USER_SCENARIO || kind == SAVE_DATA_GAME_SLOT;
        SSaveFileHeader header{};
        std::vector<uint8_t> payload;
        const ESaveFileFault fault = ParseSaveFile(file.data(), file.size(), sized ? 4 : capacity, capacity,
                                                   kind == SAVE_DATA_GAME_SLOT ? 3 : -1, header, payload);
        if (fault != ESaveFileFault::NONE)
            continue;
        if (setup.manager.Load(payload.data(), static_cast<uint32_t>(payload.size()), kind))
            sink += payload.size();
        // A user scenario loaded in the editor goes on through the image checks into the scenario copy.
        if (kind == SAVE_DATA_USER_SCENARIO) {
            EditorModeFlag = 1;
            if (setup.manager.Load(payload.data(), static_cast<uint32_t>(payload.size()), kind))
                sink += payload.size();
            EditorModeFlag = 0;
        }
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
