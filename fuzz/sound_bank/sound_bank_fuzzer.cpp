// Input: u32 size of the header blob, the header blob, then the data blob. Attaches the bank and reads
// every cue, layer and wave span it then offers.
#include "sound/CSoundBank.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    uint32_t headerSize;
    std::memcpy(&headerSize, data, 4);
    if (headerSize > size - 4)
        return 0;
    // Copies of exactly each blob's size, so that any read past either is caught.
    const std::vector<uint8_t> header(data + 4, data + 4 + headerSize);
    const std::vector<uint8_t> wave(data + 4 + headerSize, data + size);
    sonel::CSoundBank bank;
    if (!bank.Attach(header, wave))
        return 0;
    size_t sink = 0;
    for (uint32_t cue = 0; cue <= bank.GetCueCount(); ++cue) {
        sink += static_cast<size_t>(bank.GetCueLength(cue));
        for (uint32_t layer = 0; layer < 256; ++layer) {
            const auto record = bank.GetLayer(cue, layer);
            if (!record)
                break;
            for (uint8_t byte : bank.GetWaveData(*record))
                sink += byte;
            sink += sonel::CSoundBank::IsLayerPlayable(*record);
        }
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
