// Writes a RIFF WAVE file of a 16-bit sine tone.
//
//   make_test_tone OUTPUT.wav FREQUENCY_HZ SECONDS [CHANNELS [RATE [AMPLITUDE]]]
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/TestTone.h"

#include <cstdio>
#include <cstdlib>

// Parses the arguments, checks their ranges, then generates the samples and writes them as one
// WAVE file. Omitted optional arguments mean 2 channels, 48000 Hz and amplitude 0.5. The exit
// status is 2 for bad arguments and 1 for a failed write.
int main(int argc, char** argv) {
    if (argc < 4 || argc > 7) {
        std::fprintf(stderr, "usage: make_test_tone OUTPUT.wav FREQUENCY_HZ SECONDS [CHANNELS [RATE [AMPLITUDE]]]\n");
        return 2;
    }
    const double frequency = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    const long channels = argc > 4 ? std::atol(argv[4]) : 2;
    const long rate = argc > 5 ? std::atol(argv[5]) : 48000;
    const double amplitude = argc > 6 ? std::atof(argv[6]) : 0.5;
    // The tone must stay below half the rate: at 48000, 23999 Hz passes and 24000 is refused. The
    // limits also bound the size: 600 s at 200000 Hz is 120,000,000 frames, or 1,920,000,000 bytes
    // with 8 channels, which still fits 32 bits.
    if (frequency <= 0.0 || seconds <= 0.0 || seconds > 600.0 || channels < 1 || channels > 8 || rate < 1000 ||
        rate > 200000 || frequency * 2 >= rate || amplitude < 0.0 || amplitude > 1.0) {
        std::fprintf(stderr, "make_test_tone: argument out of range\n");
        return 2;
    }
    // The cast drops a partial frame, so 0.0015 s at 1000 Hz gives 1 frame.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    const auto samples = kvtools::SineTone(static_cast<uint32_t>(rate), static_cast<uint32_t>(channels), frames,
                                           frequency, amplitude);
    if (!kvtools::WriteWholeFile(argv[1], kvtools::BuildWavePcm16(samples, static_cast<uint32_t>(rate),
                                                                  static_cast<uint32_t>(channels)))) {
        std::fprintf(stderr, "make_test_tone: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
