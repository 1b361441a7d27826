// Loads the input as the message file, reads every line, and uses every line as a format the way the game
// uses message lines: with the game's formatter and with a fixed string's printf-style formatting.
#include "runtime/CAppHeapManager.h"
#include "util/FormatText.h"
#include "util/MessageTable.h"
#include "orvik_plume/CFixedSizeString.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr uint32_t kHeapSize = 8u << 20;
    static uint8_t* const region = new (std::align_val_t{16}) uint8_t[kHeapSize];
    if (size > kHeapSize / 2)
        return 0;
    GetAppHeapManager()->GetGameHeap().Init(region, kHeapSize);

    size_t sink = 0;
    if (LoadMessageTable(data, static_cast<uint32_t>(size))) {
        for (uint32_t id = 0; id <= kMessageLineCount; ++id) {
            const char* line = GetMessageText(id);
            sink += std::strlen(line);
            if (id < 64) {
                char out[256];
                sink += static_cast<size_t>(FormatText(out, sizeof(out), line, 12345, "text", -7));
                orvik_plume::CFixedSizeString<256> text;
                sink += text.Format(line, 42, "name", 3.5);
            }
        }
        char coded[32];
        sink += GetCodedMessage(3001, coded, sizeof(coded)) ? std::strlen(coded) : 0;
    }
    FreeMessageTable();
    return sink == 0xFFFFFFFF ? 1 : 0;
}
