// Texture packs (archive resources and content files): the input is opened as a pack and every texture's
// data the reader accepts is read through.
#include "app/screen/CTexturePackReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTexturePackReader reader;
    size_t sink = 0;
    if (reader.Open(data, size, 1000) == CTexturePackReader::OPEN_OK) {
        for (const STexturePackEntry& entry : reader.Entries()) {
            const uint8_t* bytes = reader.Data(entry);
            sink += entry.name.size();
            if (entry.dataSize != 0)
                sink += bytes[0] + bytes[entry.dataSize - 1];
        }
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
