/*
 * Streams uncompressed RIFF WAVE tracks by copying their bytes. Open checks the format and turns
 * the data chunk into a byte range and a frame count, both cut at the loop end when there is a
 * usable loop. SeekTo and Decode then only move m_readPosition, a byte position within that range,
 * and the base class does the looping.
 */
#include "sound/CSonelWavStrReader.h"
#include "engine/system/ByteMath.h"
#include "sound/WaveFormatTags.h"

#include <algorithm>
#include <cstring>

namespace sonel {

using namespace platform::audio;

namespace {

const uint8_t kSubtypeFloat[16] = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};


}  // namespace

HRESULT CSonelWavStrReader::Open(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    if (file == nullptr || !file->IsOpen())
        return E_FAIL;
    m_file = file;
    m_offset = offset;
    m_size = TrackEnd(file, offset, end) - offset;
    bool haveSampler = false;
    uint8_t sampler[60] = {};
    uint32_t samplerSize = 0;
    SRiffChunk data;
    const HRESULT hr = WalkRiff(
        "WAVE",
        [&](const SRiffChunk& chunk) -> HRESULT {
            if (std::memcmp(chunk.id, "smpl", 4) != 0)
                return S_OK;
            // The sampler chunk without loops is 36 bytes; the first loop adds 24.
            if (haveSampler || chunk.size < 36)
                return E_FAIL;
            samplerSize = std::min<uint32_t>(chunk.size, 60);
            if (!ReadAt(sampler, samplerSize, chunk.body))
                return E_FAIL;
            haveSampler = true;
            return S_OK;
        },
        &data);
    if (hr < 0)
        return hr;
    m_dataPosition = data.body;
    // A data chunk that claims more than the track holds is shortened to what is there, not
    // refused.
    m_dataSize = std::min<uint64_t>(data.size, m_size - std::min(m_size, data.body));

    const FAudioWaveFormatEx& f = m_format.Format;
    if (f.nChannels < 1 || f.nChannels > 8 || f.nSamplesPerSec < 1000 || f.nSamplesPerSec > 200000)
        return E_UNEXPECTED;
    if (f.wFormatTag == 1 || f.wFormatTag == 3) {
        if (f.cbSize != 0)
            return E_UNEXPECTED;
    } else if (f.wFormatTag == 0xFFFE) {
        if (f.cbSize != 22 || (std::memcmp(&m_format.SubFormat, kSubtypePcm, 16) != 0 &&
                               std::memcmp(&m_format.SubFormat, kSubtypeFloat, 16) != 0))
            return E_UNEXPECTED;
        m_channelMask = m_format.dwChannelMask;
    } else {
        return E_UNEXPECTED;
    }
    // A frame of no bytes (bits per sample 0, or a block align that does not match) cannot be counted.
    const uint32_t frameSize = uint32_t{f.nChannels} * (f.wBitsPerSample / 8u);
    // Block align must equal channels times whole bytes per sample, for example 4 for 16-bit
    // stereo. SeekTo and Decode count with FrameSize, which is the block align, while the sample
    // count comes from frameSize.
    if (f.wBitsPerSample == 0 || f.wBitsPerSample % 8 != 0 || frameSize == 0 || f.nBlockAlign != frameSize)
        return E_UNEXPECTED;

    m_sampleCount = m_dataSize / frameSize;
    m_loopStart = m_loopLength = 0;
    // The loop is used only when its record was read in full and these fields fit; otherwise the
    // track plays without one.
    if (haveSampler && samplerSize >= 60 && plume::LoadU32(sampler + 28) >= 1 && plume::LoadU32(sampler + 32) == 0 && plume::LoadU32(sampler + 40) == 0) {
        const uint32_t start = plume::LoadU32(sampler + 44);
        uint64_t last = plume::LoadU32(sampler + 48);
        if (start >= m_sampleCount)
            return E_UNEXPECTED;
        // The loop's last sample is inclusive, but a value one past the final sample is accepted
        // too. With 500 samples, start 100 and last 500, last becomes 499 and the loop length 400.
        if (last == m_sampleCount)
            last = m_sampleCount - 1;
        if (last < start || last >= m_sampleCount)
            return E_UNEXPECTED;
        m_loopStart = start;
        m_loopLength = last - start + 1;
        m_sampleCount = last + 1;
        // Sound after the loop is cut off, so the track end and the loop end are the same sample.
        m_dataSize = uint64_t{frameSize} * (last + 1);
    }
    if (m_sampleCount == 0)
        return E_UNEXPECTED;
    m_readPosition = 0;
    m_position = 0;
    return S_OK;
}

HRESULT CSonelWavStrReader::SeekTo(uint64_t sample) {
    const uint64_t bytes = sample * FrameSize();
    // Refuses the end itself, so a successful seek leaves something to decode.
    if (bytes >= m_dataSize)
        return E_FAIL;
    m_readPosition = bytes;
    return S_OK;
}

int64_t CSonelWavStrReader::Decode(uint8_t* out, uint32_t frames) {
    // Fill asks for no more than the frames left, so stray bytes after the last whole frame are
    // not requested.
    const uint64_t left = m_dataSize - std::min(m_dataSize, m_readPosition);
    const uint32_t bytes = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{frames} * FrameSize(), left));
    if (bytes == 0)
        return 0;
    if (!ReadAt(out, bytes, m_dataPosition + m_readPosition))
        return E_FAIL;
    m_readPosition += bytes;
    return bytes / FrameSize();
}

}  // namespace sonel
