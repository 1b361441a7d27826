#pragma once
#include <cstdint>
#include <vector>

namespace kvtools {

// Interleaved 16-bit samples of a sine tone: every channel carries the same tone at amplitude (0..1 of
// full scale).
std::vector<int16_t> SineTone(uint32_t rate, uint32_t channels, uint32_t frames, double frequency, double amplitude);

// A RIFF WAVE file of 16-bit PCM samples (interleaved).
std::vector<uint8_t> BuildWavePcm16(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels);

}  // namespace kvtools
