#include "sound/CSonelWavStrReader.h"

#include <algorithm>
#include <cstring>

namespace sonel {

using namespace platform::audio;

namespace {

constexpr HRESULT kUnsupportedType = static_cast<HRESULT>(0x80070000u | 1630u);  // ERROR_UNSUPPORTED_TYPE

const uint8_t kSubtypePcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
const uint8_t kSubtypeFloat[16] = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

HRESULT CSonelWavStrReader::Open(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    if (file == nullptr || !file->IsOpen())
        return E_FAIL;
    m_file = file;
    m_offset = offset;
    m_size = TrackEnd(file, offset, end) - offset;
    uint8_t riff[12];
    if (!ReadAt(riff, 12, 0) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return kUnsupportedType;
    const uint64_t riffEnd = uint64_t{U32(riff + 4)} + 8;
    if (U32(riff + 4) < 5)
        return E_FAIL;

    bool haveFormat = false, haveData = false, haveSampler = false;
    uint8_t sampler[60] = {};
    uint32_t samplerSize = 0;
    uint64_t position = 12;
    while (position < riffEnd) {
        uint8_t chunk[8];
        if (!ReadAt(chunk, 8, position))
            return E_FAIL;
        const uint32_t size = U32(chunk + 4);
        const uint64_t body = position + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat || size > 40)
                return E_FAIL;
            m_format = {};
            if (!ReadAt(&m_format, size, body))
                return E_FAIL;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            m_dataPosition = body;
            m_dataSize = std::min<uint64_t>(size, m_size - std::min(m_size, body));
            haveData = true;
            break;
        } else if (std::memcmp(chunk, "smpl", 4) == 0) {
            // The sampler chunk without loops is 36 bytes; the first loop adds 24.
            if (haveSampler || size < 36)
                return E_FAIL;
            samplerSize = std::min<uint32_t>(size, 60);
            if (!ReadAt(sampler, samplerSize, body))
                return E_FAIL;
            haveSampler = true;
        }
        position = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        return E_FAIL;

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
    if (f.wBitsPerSample == 0 || f.wBitsPerSample % 8 != 0 || frameSize == 0 || f.nBlockAlign != frameSize)
        return E_UNEXPECTED;

    m_sampleCount = m_dataSize / frameSize;
    m_loopStart = m_loopLength = 0;
    if (haveSampler && samplerSize >= 60 && U32(sampler + 28) >= 1 && U32(sampler + 32) == 0 && U32(sampler + 40) == 0) {
        const uint32_t start = U32(sampler + 44);
        uint64_t last = U32(sampler + 48);
        if (start >= m_sampleCount)
            return E_UNEXPECTED;
        if (last == m_sampleCount)
            last = m_sampleCount - 1;
        if (last < start || last >= m_sampleCount)
            return E_UNEXPECTED;
        m_loopStart = start;
        m_loopLength = last - start + 1;
        m_sampleCount = last + 1;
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
    if (bytes >= m_dataSize)
        return E_FAIL;
    m_readPosition = bytes;
    return S_OK;
}

int64_t CSonelWavStrReader::Decode(uint8_t* out, uint32_t frames) {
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
