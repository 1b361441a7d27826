/*
 * Drives a single effect without an audio engine around it. Lock gives the effect its format,
 * after which RunPass hands it interleaved samples to change in place. Call Lock first and use the
 * same channel count in both, as RunPass only uses its count to work out the frames.
 */
#pragma once
#include "sound/CSonelFXBase.h"

#include <FAudio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sonel::fxtest {

// A 32-bit float extensible format as the audio engine hands it to effects.
inline FAudioWaveFormatExtensible FloatFormat(uint16_t channels, uint32_t rate = 48000) {
    FAudioWaveFormatExtensible format{};
    format.Format.wFormatTag = 0xFFFE;
    format.Format.nChannels = channels;
    format.Format.nSamplesPerSec = rate;
    format.Format.wBitsPerSample = 32;
    format.Format.nBlockAlign = static_cast<uint16_t>(channels * 4);
    format.Format.nAvgBytesPerSec = format.Format.nBlockAlign * rate;
    // Bytes after the basic structure: 2 for the valid bits, 4 for the channel mask and 16 for the
    // sub-format.
    format.Format.cbSize = 22;
    format.Samples.wValidBitsPerSample = 32;
    format.SubFormat = FAudioGUID{3, 0, 0x10, {0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71}};
    return format;
}

inline void Lock(CSonelFXBase& effect, uint16_t channels) {
    // Static because the lock parameters carry a pointer to it, so it outlives this call; the next
    // Lock on the thread overwrites it.
    static thread_local FAudioWaveFormatExtensible format;
    format = FloatFormat(channels);
    const FAPOLockForProcessBufferParameters parameters{&format.Format, 480};
    ASSERT_EQ(effect.LockForProcess(1, &parameters, 1, &parameters), platform::audio::S_OK);
}

// Runs one in-place Process over the samples (frames = size / channels).
inline void RunPass(CSonelFXBase& effect, std::vector<float>& samples, uint32_t channels, bool enabled = true,
                bool valid = true) {
    FAPOProcessBufferParameters buffer{samples.data(), valid ? FAPO_BUFFER_VALID : FAPO_BUFFER_SILENT,
                                       static_cast<uint32_t>(samples.size() / channels)};
    FAPOProcessBufferParameters out = buffer;
    effect.Process(1, &buffer, 1, &out, enabled);
}

}  // namespace sonel::fxtest
