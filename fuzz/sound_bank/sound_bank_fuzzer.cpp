// Input: u32 size of the header blob, the header blob, then the data blob. Attaches the bank, reads
// every cue, layer and wave span it then offers, and stops at once when a layer the audio engine would be
// given asks it to read past that layer's wave data. Then plays what was attached: every cue at a low, the
// middle and a high note, from its start and from inside it, through device updates on the recording audio
// system, so that a layer's volume, pitch, pan, delay and loop reach the voices' arithmetic.
#include "sound/CSonelDeviceCore.h"
#include "sound/CSonelSePlayer.h"
#include "sound/CSoundBank.h"

#include "platform/audio/RecordingAudioSystem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void PlayEveryCue(const sonel::CSoundBank& bank) {
    // A player of its own for each bank that attaches (most inputs do not): nothing of one input's voices
    // can then reach the next input.
    platform::audio::RecordingAudioSystem audio;
    sonel::CSonelDeviceCore core(&audio);
    sonel::CSonelSePlayer player(&core);
    if (core.Initialize({0, 0, 2, 0, 0}) != 0 || player.Initialize({0, 1, 1, 32, 32, 0}) != 0 ||
        player.SetBank(0, 0, &bank) != 0)
        __builtin_trap();
    const uint32_t cues = std::min<uint32_t>(bank.GetCueCount(), 64);
    for (uint32_t cue = 0; cue < cues; ++cue) {
        for (const uint8_t note : {uint8_t{0}, uint8_t{60}, uint8_t{127}}) {
            for (const uint32_t startMs : {0u, 70u}) {
                sonel::SSePlayRequest request;
                request.cue = static_cast<uint8_t>(cue);
                request.note = note;
                request.startOffsetMs = startMs;
                uint32_t handle = 0;
                if (player.Play(0, request, &handle) == 0) {
                    audio.RunPassCallbacks();
                    core.Update(0);
                    player.Stop(handle, 0, 0);
                    player.ReleaseHandle(handle);
                }
            }
        }
        audio.RunPassCallbacks();
        core.Update(0);
    }
    player.ClearBank(0, 0);
    audio.RunPassCallbacks();
    core.Update(0);
    player.Shutdown();
    core.Shutdown();
}

}  // namespace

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
    PlayEveryCue(bank);
    return sink == 0xFFFFFFFF ? 1 : 0;
}
