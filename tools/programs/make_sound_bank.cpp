// Writes a sound bank of test tones: one cue per tone, each a short mono 16-bit sine at 48,000 Hz.
//
//   make_sound_bank HEADER_OUT DATA_OUT [FREQUENCY_HZ ...]
//
// HEADER_OUT receives the "_HBW" blob, DATA_OUT the "_DBW" blob. Without frequencies the bank has eight
// tones of a major scale from 440 Hz.
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/SoundBankWriter.h"
#include "tools/lib/TestTone.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_sound_bank HEADER_OUT DATA_OUT [FREQUENCY_HZ ...]\n");
        return 2;
    }
    std::vector<double> frequencies;
    for (int i = 3; i < argc; ++i) {
        const double value = std::atof(argv[i]);
        if (value <= 0.0 || value >= 24000.0) {
            std::fprintf(stderr, "make_sound_bank: bad frequency %s\n", argv[i]);
            return 2;
        }
        frequencies.push_back(value);
    }
    if (frequencies.empty())
        frequencies = {440.0, 493.88, 554.37, 587.33, 659.26, 739.99, 830.61, 880.0};

    kvtools::SoundBankWriter writer;
    for (double frequency : frequencies) {
        kvtools::SoundBankWriter::Cue cue;
        cue.record.priority = 128;
        cue.layers.push_back(
            kvtools::SoundBankWriter::PcmLayer(kvtools::SineTone(48000, 1, 12000, frequency, 0.5), 48000));
        writer.AddCue(std::move(cue));
    }
    const kvtools::SoundBankWriter::Built bank = writer.Build();
    if (!kvtools::WriteWholeFile(argv[1], bank.header) || !kvtools::WriteWholeFile(argv[2], bank.data)) {
        std::fprintf(stderr, "make_sound_bank: cannot write the bank\n");
        return 1;
    }
    return 0;
}
