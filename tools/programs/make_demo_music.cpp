// Writes the demo data set's music: a stream set of 66 short Ogg Vorbis tracks, each a little tune of its
// own that loops from its second bar ("LOOP=" comment).
//
//   make_demo_music OUTPUT
#include "tools/lib/ArchiveWriter.h"
#include "tools/lib/OggVorbisWriter.h"
#include "tools/lib/StreamsetWriter.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <numbers>
#include <vector>

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint32_t kNoteFrames = kRate / 4;

// Four bars of four notes over a pentatonic scale, starting from a root that moves with the track.
std::vector<int16_t> Tune(uint32_t track) {
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    std::vector<int16_t> samples;
    const double root = 220.0 * std::pow(2.0, double(track % 12) / 12.0);
    for (uint32_t note = 0; note < 16; ++note) {
        const int step = kScale[(note * (track + 3) + note / 4) % 8];
        const double frequency = root * std::pow(2.0, step / 12.0);
        for (uint32_t i = 0; i < kNoteFrames; ++i) {
            const double t = double(i) / kRate;
            const double envelope = std::exp(-4.0 * t) * (1.0 - std::exp(-200.0 * t));
            const double value = 0.3 * envelope *
                                 (std::sin(2 * std::numbers::pi * frequency * t) +
                                  0.3 * std::sin(4 * std::numbers::pi * frequency * t));
            samples.push_back(int16_t(std::lround(value * 32767.0)));
        }
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_music OUTPUT\n");
        return 2;
    }
    std::vector<std::vector<uint8_t>> tracks;
    for (uint32_t track = 0; track < 66; ++track) {
        tracks.push_back(kvtools::EncodeOggVorbis(Tune(track), kRate, 1, {"TITLE=demo " + std::to_string(track),
                                                                           "LOOP=" + std::to_string(kNoteFrames * 4)},
                                                  0.1f));
        if (tracks.back().empty()) {
            std::fprintf(stderr, "make_demo_music: the encoder refused track %u\n", track);
            return 1;
        }
    }
    const std::vector<uint8_t> set = kvtools::BuildStreamset(tracks);
    if (!kvtools::WriteWholeFile(argv[1], set)) {
        std::fprintf(stderr, "make_demo_music: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
