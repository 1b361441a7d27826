// Writes the seed corpora of the sound fuzz targets.
//
//   make_sound_fuzz_seeds FUZZ_FOLDER
//
// fuzz/sound_bank/corpus: u32 header blob size, header blob, data blob.
// fuzz/streamset/corpus: stream set files.
#include "tools/lib/ArchiveWriter.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_fuzz_seeds FUZZ_FOLDER\n");
        return 2;
    }
    const std::string bank = std::string(argv[1]) + "/sound_bank/corpus/";
    const std::string set = std::string(argv[1]) + "/streamset/corpus/";

    SoundBankWriter plain;
    SoundBankWriter::Cue two;
    two.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 40, 440, 0.5), 8000));
    two.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 2, 20, 220, 0.5), 8000, 2));
    plain.AddCue(two);
    plain.AddEmptyCue();

    SoundBankWriter table;
    SoundBankWriter::Cue spaced;
    spaced.record.flags = sonel::CUE_LAYER_TABLE | sonel::CUE_VARIATIONS;
    spaced.firstLayerOffset = 52;
    spaced.layerStride = 76;
    for (int i = 0; i < 3; ++i)
        spaced.layers.push_back(SoundBankWriter::PcmLayer(kvtools::SineTone(8000, 1, 16, 300, 0.3), 8000));
    table.AddCue(spaced);

    bool ok = Write(bank + "two_layers", BankSeed(plain)) && Write(bank + "layer_table", BankSeed(table));
    ok = ok && Write(set + "two_tracks", kvtools::BuildStreamset({kvtools::BuildWavePcm16(
                                                                     kvtools::SineTone(8000, 1, 16, 440, 0.5), 8000, 1),
                                                                 Bytes(9, 0x4F)})) &&
         Write(set + "empty_table", kvtools::BuildStreamset({}));
    return ok ? 0 : 1;
}
