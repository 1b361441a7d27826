/*
 * Makes test sound in two steps: one function computes the interleaved samples of a sine, the
 * other puts a 44-byte RIFF WAVE header before such samples.
 */
#include "tools/lib/TestTone.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace kvtools {
namespace {

// Writes little-endian fields into a buffer sized in advance.
struct Writer {
    std::vector<uint8_t>& out;
    size_t at = 0;
    void Tag(const char* tag) {
        std::memcpy(out.data() + at, tag, 4);
        at += 4;
    }
    void U32(uint32_t value) {
        std::memcpy(out.data() + at, &value, 4);
        at += 4;
    }
    void U16(uint16_t value) {
        std::memcpy(out.data() + at, &value, 2);
        at += 2;
    }
};

}  // namespace

std::vector<int16_t> SineTone(uint32_t rate, uint32_t channels, uint32_t frames, double frequency, double amplitude) {
    std::vector<int16_t> samples(size_t{frames} * channels);
    for (uint32_t f = 0; f < frames; ++f) {
        // The phase comes from the frame number, so no rounding error builds up. At rate 48000 and
        // 1000 Hz, frame 12 is a quarter period and amplitude 1 gives 32767; a larger amplitude
        // would not fit 16 bits.
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * f / rate);
        const auto sample = static_cast<int16_t>(std::lround(value * 32767.0));
        for (uint32_t c = 0; c < channels; ++c)
            samples[size_t{f} * channels + c] = sample;
    }
    return samples;
}

std::vector<uint8_t> BuildWavePcm16(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> file(44 + size_t{dataSize});
    Writer w{file};
    w.Tag("RIFF");
    // Counts everything after the first 8 bytes. For 100 stereo frames dataSize is 400, this field
    // 436 and the file 444 bytes.
    w.U32(4 + 8 + 16 + 8 + dataSize);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<uint16_t>(channels));
    w.U32(rate);
    w.U32(rate * channels * 2);
    w.U16(static_cast<uint16_t>(channels * 2));
    w.U16(16);
    w.Tag("data");
    w.U32(dataSize);
    // An empty vector's data() may be null, which memcpy must not be given.
    if (dataSize != 0)
        std::memcpy(file.data() + w.at, samples.data(), dataSize);
    return file;
}

}  // namespace kvtools
