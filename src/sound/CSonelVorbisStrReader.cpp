/*
 * Decodes Ogg Vorbis tracks through libvorbisfile, which reads the track by way of three
 * callbacks. Open tells a plain track from one with a "POVS" header, sets the data range and
 * scrambling that the callbacks depend on, and only then opens the decoder, because opening
 * already reads and seeks. The callbacks share m_readPosition, counted from the start of the Ogg
 * data and not of the track. SeekTo and Decode then work in sample frames on the opened decoder.
 */
#include "sound/CSonelVorbisStrReader.h"
#include "engine/system/ByteMath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sonel {

using namespace platform::audio;

namespace {


// Speaker masks with one bit set per channel, for tracks whose header gives none. The 0 for other
// counts makes Open fail for more than two channels unless the track has several groups.
uint32_t MaskFor(uint32_t channels) {
    switch (channels) {
    case 3: return 0x7;
    case 4: return 0x603;
    case 5: return 0x607;
    case 6: return 0x60F;
    case 7: return 0x70F;
    case 8: return 0x63F;
    default: return 0;
    }
}

}  // namespace

// The decoder holds a pointer to this object as its data source, so it is cleared before the
// members go. The file stays open, as no close callback is set.
CSonelVorbisStrReader::~CSonelVorbisStrReader() {
    if (m_opened)
        ov_clear(&m_vorbis);
}

bool CSonelVorbisStrReader::ParseLoopComment(const char* comment, uint64_t* start) {
    // Read as a C "LOOP=%u" conversion reads it, so tracks tagged for that reading loop the same way:
    // white space, then an optional sign, then at least one digit; whatever follows the digits is ignored.
    // A minus negates in 32 bits. A value past 32 bits (left undefined by that conversion) reads as the
    // largest, a start past any track's end.
    if (std::strncmp(comment, "LOOP=", 5) != 0)
        return false;
    const char* p = comment + 5;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    uint64_t value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + uint64_t(*p - '0');
        // Holding the value at the 32-bit limit keeps further digits from wrapping 64 bits,
        // however long the number is.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    // "LOOP=-1" gives 4294967295 and "LOOP=-0" gives 0, because the mask brings 2^32 back to 0.
    if (overflow)
        *start = 0xFFFFFFFFu;
    else
        *start = negative ? (uint64_t{0x100000000} - value) & 0xFFFFFFFFu : value;
    return true;
}

size_t CSonelVorbisStrReader::ReadCallback(void* buffer, size_t size, size_t count, void* data) {
    auto* self = static_cast<CSonelVorbisStrReader*>(data);
    // Reads stop at the end of the Ogg data, so the decoder does not run into the next track of a
    // stream set.
    const uint64_t left = self->m_dataSize - std::min(self->m_dataSize, self->m_readPosition);
    const uint64_t bytes = std::min<uint64_t>(uint64_t{size} * count, left);
    if (bytes == 0)
        return 0;
    if (!self->ReadAt(buffer, static_cast<uint32_t>(bytes), self->m_dataOffset + self->m_readPosition)) {
        // A return of 0 means both end of data and failure; libvorbisfile tells them apart by a
        // non-zero errno.
        errno = 22;
        return 0;
    }
    if (self->m_scrambled) {
        auto* b = static_cast<uint8_t*>(buffer);
        // The key is the byte's position in the Ogg data, so reads after a seek unscramble
        // correctly too. A read of 100 bytes at position 200 changes the first 56 with keys 200 to
        // 255 and leaves the other 44 as they are.
        for (uint64_t i = 0; i < bytes && self->m_readPosition + i < 256; ++i)
            b[i] ^= static_cast<uint8_t>(self->m_readPosition + i);
    }
    self->m_readPosition += bytes;
    errno = 0;
    return static_cast<size_t>(bytes);
}

int CSonelVorbisStrReader::SeekCallback(void* data, ogg_int64_t offset, int origin) {
    auto* self = static_cast<CSonelVorbisStrReader*>(data);
    int64_t target;
    switch (origin) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = int64_t(self->m_readPosition) + offset; break;
    case SEEK_END:
        if (offset > 0) {
            errno = 22;
            return -1;
        }
        target = int64_t(self->m_dataSize) + offset;
        break;
    default: errno = 22; return -1;
    }
    // A target equal to m_dataSize is allowed: libvorbisfile seeks to the end to learn the length
    // of the data.
    if (target < 0 || uint64_t(target) > self->m_dataSize) {
        errno = 22;
        return -1;
    }
    self->m_readPosition = uint64_t(target);
    return 0;
}

long CSonelVorbisStrReader::TellCallback(void* data) {
    return static_cast<long>(static_cast<CSonelVorbisStrReader*>(data)->m_readPosition);
}

HRESULT CSonelVorbisStrReader::Open(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    if (file == nullptr || !file->IsOpen())
        return E_FAIL;
    m_file = file;
    m_offset = offset;
    m_size = TrackEnd(file, offset, end) - offset;
    uint8_t head[32] = {};
    const uint32_t headBytes = static_cast<uint32_t>(std::min<uint64_t>(32, m_size));
    if (headBytes < 4 || !ReadAt(head, headBytes, 0))
        return E_FAIL;

    bool noLoop = true;
    uint32_t flags = 0;
    uint32_t headerMask = 0;
    m_groupCount = 1;
    m_loopStart = 0;
    if (std::memcmp(head, "POVS", 4) == 0) {
        // A track of 4 to 31 bytes gets past the first check, but it cannot hold this header. This
        // also keeps the m_size - 32 below from wrapping.
        if (headBytes < 32)
            return E_FAIL;
        m_scrambled = true;
        m_dataOffset = 32;
        m_dataSize = plume::LoadU32(head + 4);
        if (m_dataSize > m_size - 32)
            return E_FAIL;
        m_loopStart = plume::LoadU32(head + 8);
        headerMask = plume::LoadU32(head + 12);
        flags = plume::LoadU32(head + 16);
        noLoop = (flags & 1) != 0;
        m_vorbisOrder = (flags & 0x10) != 0;
        // The group count is read only when its flag is set, and a stored 0 then means 2. Without
        // the flag it stays 1.
        if (flags & 0x100)
            m_groupCount = head[20] != 0 ? head[20] : 2;
    } else if (std::memcmp(head, "OggS", 4) == 0) {
        // A plain track runs to its end: the end of the file, or the next track of a stream set.
        m_scrambled = false;
        m_dataOffset = 0;
        m_dataSize = m_size;
        // Keeps plain data within 32 bits, the limit a "POVS" header has by its 32-bit size field.
        if (m_dataSize >= (uint64_t{1} << 32))
            return E_UNEXPECTED;
        m_vorbisOrder = true;
    } else {
        return static_cast<HRESULT>(0x80070000u | 1630u);
    }
    m_readPosition = 0;

    const ov_callbacks callbacks{&ReadCallback, &SeekCallback, nullptr, &TellCallback};
    if (ov_open_callbacks(this, &m_vorbis, nullptr, 0, callbacks) != 0)
        return E_FAIL;
    // Set before the checks that follow, so that the destructor frees the decoder even when one of
    // them fails.
    m_opened = true;
    const vorbis_info* info = ov_info(&m_vorbis, -1);
    if (info == nullptr || info->channels < 1 || info->rate <= 0)
        return E_FAIL;
    // The first comment that parses decides the loop start. A "POVS" track keeps the start and the
    // loop flag of its header, whatever its comments say.
    if (!m_scrambled) {
        if (const vorbis_comment* comments = ov_comment(&m_vorbis, -1)) {
            for (int i = 0; i < comments->comments; ++i) {
                if (comments->user_comments[i] != nullptr && ParseLoopComment(comments->user_comments[i], &m_loopStart)) {
                    noLoop = false;
                    break;
                }
            }
        }
    }

    const uint32_t channels = static_cast<uint32_t>(info->channels);
    const uint32_t rate = static_cast<uint32_t>(info->rate);
    m_format = {};
    FAudioWaveFormatEx& f = m_format.Format;
    f.nChannels = static_cast<uint16_t>(channels);
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<uint16_t>(channels * 2);
    f.nAvgBytesPerSec = f.nBlockAlign * rate;
    if (channels <= 2) {
        f.wFormatTag = 1;
    } else {
        f.wFormatTag = 0xFFFE;
        f.cbSize = 22;
        m_format.Samples.wValidBitsPerSample = 16;
        m_format.dwChannelMask = headerMask != 0 ? headerMask : MaskFor(channels);
        static const uint8_t kPcm[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        std::memcpy(&m_format.SubFormat, kPcm, 16);
        // More than two channels need a speaker mask, from the header or the table, unless the
        // track is split into several groups.
        if (m_format.dwChannelMask == 0 && m_groupCount == 1)
            return E_FAIL;
        m_channelMask = m_format.dwChannelMask;
    }

    const ogg_int64_t total = ov_pcm_total(&m_vorbis, -1);
    if (total <= 0 || uint64_t(total) >= (uint64_t{1} << 32))
        return E_FAIL;
    m_sampleCount = uint64_t(total);
    // The loop runs from its start to the end of the track; a start at or past the end leaves no loop
    // (the track then plays once instead of wrapping the length).
    m_loopLength = (noLoop || m_loopStart >= m_sampleCount) ? 0 : m_sampleCount - m_loopStart;
    // Without a loop the start goes back to 0, so a rejected start is not reported by LoopStart.
    // With 1000 samples, a start of 400 gives a length of 600, while 1000 gives no loop.
    if (m_loopLength == 0)
        m_loopStart = 0;
    m_position = 0;
    return S_OK;
}

HRESULT CSonelVorbisStrReader::SeekTo(uint64_t sample) {
    if (!m_opened)
        return E_FAIL;
    // Skips the page search when the decoder is already there, as for sample 0 right after Open.
    if (ov_pcm_tell(&m_vorbis) == ogg_int64_t(sample))
        return S_OK;
    return ov_pcm_seek(&m_vorbis, ogg_int64_t(sample)) == 0 ? S_OK : E_FAIL;
}

// ov_read hands out at most one decoded packet per call, so this loops until the request is full
// or the data ends. The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, matching
// the format set in Open. Any negative result, a gap in the data included, fails the whole call.
int64_t CSonelVorbisStrReader::Decode(uint8_t* out, uint32_t frames) {
    const uint32_t wanted = frames * FrameSize();
    uint32_t done = 0;
    while (done < wanted) {
        int section = 0;
        const long got = ov_read(&m_vorbis, reinterpret_cast<char*>(out + done), static_cast<int>(wanted - done), 0, 2, 1,
                                 &section);
        if (got < 0)
            return E_FAIL;
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done / FrameSize();
}

}  // namespace sonel
