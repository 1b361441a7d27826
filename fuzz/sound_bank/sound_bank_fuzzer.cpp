// Input: u32 size of the header blob, the header blob, then the data blob. Attaches the bank, reads
// every cue, layer and wave span it then offers, and stops at once when a layer the audio engine would be
// given asks it to read past that layer's wave data.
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
            if (sonel::CSoundBank::IsLayerPlayable(*record)) {
                const auto wave = bank.GetWaveData(*record);
                uint64_t bytes = 0;
                if (record->Codec() == sonel::CODEC_PCM16) {
                    bytes = uint64_t{record->length} * 2 * record->Channels();
                } else {
                    const uint64_t blocks = (uint64_t{record->length} + record->adpcmSamplesPerBlock - 1) /
                                            record->adpcmSamplesPerBlock;
                    bytes = blocks * record->adpcmBlockAlign;
                }
                if (bytes > wave.size() || ((record->flags & sonel::LAYER_LOOP) && record->loopStart > record->length))
                    __builtin_trap();
                sink += 1;
            }
        }
    }
    return sink == 0xFFFFFFFF ? 1 : 0;
}
