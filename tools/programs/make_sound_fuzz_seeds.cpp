// Writes the seed corpora of the sound fuzz targets.
//
//   make_sound_fuzz_seeds FUZZ_FOLDER
//
// fuzz/sound_bank/corpus: u32 header blob size, header blob, data blob.
// fuzz/streamset/corpus: stream set files.
// fuzz/stream_track/corpus: single music tracks: RIFF WAVE, Ogg Vorbis with a loop, scrambled "POVS" Vorbis.
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/OggVorbisWriter.h"
#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/StreamsetWriter.h"
#include "tools/lib/TestTone.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using kvtools::SoundBankWriter;

Bytes BankSeed(const SoundBankWriter& writer) {
    const SoundBankWriter::Built bank = writer.Build();
    Bytes seed(4);
    const auto size = static_cast<uint32_t>(bank.header.size());
    for (int i = 0; i < 4; ++i)
        seed[i] = static_cast<uint8_t>(size >> (8 * i));
    seed.insert(seed.end(), bank.header.begin(), bank.header.end());
    seed.insert(seed.end(), bank.data.begin(), bank.data.end());
    return seed;
}

bool Write(const std::string& path, const Bytes& bytes) {
    if (!kvtools::WriteWholeFile(path, bytes)) {
        std::fprintf(stderr, "make_sound_fuzz_seeds: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

void Put32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A Vorbis track in the scrambled form: a 32-byte header (data size, loop start, channel mask, flags), then
// the Ogg stream with its first 256 bytes turned by their offsets.
Bytes Scrambled(const Bytes& ogg, uint32_t loopStart) {
    Bytes track{'P', 'O', 'V', 'S'};
    Put32(track, static_cast<uint32_t>(ogg.size()));
    Put32(track, loopStart);
    Put32(track, 0);
    Put32(track, 0x10);  // Vorbis channel order, loops
    track.resize(32, 0);
    for (size_t i = 0; i < ogg.size(); ++i)
        track.push_back(i < 256 ? static_cast<uint8_t>(ogg[i] ^ static_cast<uint8_t>(i)) : ogg[i]);
    return track;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const std::string bank = std::string(argv[1]) + "/sound_bank/corpus/";
    const std::string set = std::string(argv[1]) + "/streamset/corpus/";
    const std::string track = std::string(argv[1]) + "/stream_track/corpus/";

    SoundBankWriter plain;
    SoundBankWriter::Cue two;
    two.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 40, 440, 0.5), 8000));
    two.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 2, 20, 220, 0.5), 8000, 2));
    plain.AddCue(two);
    plain.AddEmptyCue();

    // Every field a voice turns into arithmetic: random volume and pitch, pans, a loop, a delay, a cut-off.
    SoundBankWriter varied;
    SoundBankWriter::Cue looping;
    looping.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 64, 330, 0.5), 8000));
    auto& layer = looping.layers.back().record;
    layer.flags = sonel::LAYER_LOOP;
    layer.loopStart = 16;
    layer.volume = 0.8f;
    layer.randomVolume = 0.2f;
    layer.pitch = 0.5f;
    layer.randomPitch = 0.25f;
    layer.panLeftRight = -0.5f;
    layer.panFrontBack = 0.25f;
    layer.delay = 5;
    layer.randomDelay = 10;
    layer.cutOff = 2000;
    varied.AddCue(looping);

    SoundBankWriter table;
    SoundBankWriter::Cue spaced;
    spaced.record.flags = sonel::CUE_LAYER_TABLE | sonel::CUE_VARIATIONS;
    spaced.firstLayerOffset = 52;
    spaced.layerStride = 76;
    for (int i = 0; i < 3; ++i)
        spaced.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 16, 300, 0.3), 8000));
    table.AddCue(spaced);

    bool ok = Write(bank + "two_layers", BankSeed(plain)) && Write(bank + "layer_table", BankSeed(table)) &&
              Write(bank + "looping_varied", BankSeed(varied));
    ok = ok && Write(set + "two_tracks", kvtools::BuildStreamset({kvtools::BuildWavePcm16(
                                                                     kvtools::SineTone(8000, 1, 16, 440, 0.5), 8000, 1),
                                                                 Bytes(9, 0x4F)})) &&
         Write(set + "empty_table", kvtools::BuildStreamset({}));
    // Short tunes like the demo music's: a falling pair of notes, tagged with a loop start.
    std::vector<int16_t> tune = kvtools::SineTone(8000, 1, 1600, 440, 0.4);
    const std::vector<int16_t> second = kvtools::SineTone(8000, 1, 1600, 330, 0.4);
    tune.insert(tune.end(), second.begin(), second.end());
    const Bytes ogg = kvtools::EncodeOggVorbis(tune, 8000, 1, {"TITLE=seed", "LOOP=800"}, 0.1f);
    const Bytes stereoOgg = kvtools::EncodeOggVorbis(kvtools::SineTone(8000, 2, 800, 220, 0.4), 8000, 2, {}, 0.1f);
    ok = ok && !ogg.empty() && !stereoOgg.empty() && Write(track + "ogg_loop", ogg) &&
         Write(track + "ogg_stereo", stereoOgg) && Write(track + "povs_loop", Scrambled(ogg, 400)) &&
         Write(track + "wave_tone", kvtools::BuildWavePcm16(kvtools::SineTone(8000, 2, 400, 440, 0.5), 8000, 2));
    return ok ? 0 : 1;
}
