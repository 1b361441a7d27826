/*
 * Picks the decoder for a sound track and does the part of streaming that is the same for every
 * codec. Create looks at the first bytes and returns a reader that is not yet open; Open then sets
 * format, sample count and loop, Prepare sets the start, and Fill produces one buffer after
 * another. Fill works through the virtual SeekTo and Decode and counts their progress in
 * m_position, so the decoder's own place must agree with m_position between calls.
 */
#include "sound/CSonelStrReader.h"

#include "sound/CSonelVorbisStrReader.h"
#include "sound/CSonelWavStrReader.h"
#include "sound/CSonelWmaStrReader.h"

#include <algorithm>
#include <cstring>

namespace sonel {

using namespace platform::audio;

uint64_t CSonelStrReader::TrackEnd(const CSonelStrFile* file, uint64_t offset, uint64_t end) {
    const uint64_t size = file->GetSize();
    if (end == 0 || end > size)
        end = size;
    // An offset past the end gives an empty track: the result is not below offset, so callers can
    // subtract offset without wrapping.
    return std::max(end, offset);
}

bool CSonelStrReader::ReadAt(void* buffer, uint32_t size, uint64_t position) const {
    // Comparing size with what is left avoids a sum of position and size that could wrap.
    if (position > m_size || size > m_size - position)
        return false;
    return m_file->Read(buffer, size, m_offset + position, nullptr) == STRFILE_OK;
}

bool CSonelStrReader::ReadChunkHeader(uint64_t position, SRiffChunk* chunk) const {
    uint8_t header[8];
    if (!ReadAt(header, 8, position))
        return false;
    std::memcpy(chunk->id, header, 4);
    std::memcpy(&chunk->size, header + 4, 4);
    chunk->body = position + 8;
    return true;
}

uint64_t CSonelStrReader::ReadRiffHeader(const char* form, HRESULT* hr) const {
    uint8_t riff[12];
    if (!ReadAt(riff, 12, 0) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, form, 4) != 0) {
        *hr = kUnsupportedType;
        return 0;
    }
    uint32_t size;
    std::memcpy(&size, riff + 4, 4);
    // The form type takes 4 of these bytes. A size of 4 would put the end at 12, where WalkRiff
    // starts, leaving no room for a chunk.
    if (size < 5) {
        *hr = E_FAIL;
        return 0;
    }
    return uint64_t{size} + 8;
}

std::unique_ptr<CSonelStrReader> CSonelStrReader::Create(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    if (file == nullptr || !file->IsOpen())
        return nullptr;
    const uint64_t trackEnd = TrackEnd(file, offset, end);
    // A short track at the end of a file gives fewer than 256 bytes: what is there is probed.
    uint8_t head[256] = {};
    const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(sizeof head, trackEnd - offset));
    if (size < 4 || file->Read(head, size, offset, nullptr) != STRFILE_OK)
        return nullptr;
    if (std::memcmp(head, "OggS", 4) == 0 || std::memcmp(head, "POVS", 4) == 0)
        return std::make_unique<CSonelVorbisStrReader>();
    if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return std::make_unique<CSonelWavStrReader>();
    if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "XWMA", 4) == 0)
        return std::make_unique<CSonelWmaStrReader>();
    return nullptr;
}

HRESULT CSonelStrReader::Prepare(uint64_t sample) {
    if (sample >= m_sampleCount)
        return E_INVALIDARG;
    const HRESULT hr = SeekTo(sample);
    if (hr >= 0)
        m_position = sample;
    return hr;
}

HRESULT CSonelStrReader::Fill(uint8_t* out, uint32_t capacity, int32_t* loopPasses, SFill* fill) {
    *fill = {};
    const uint32_t frameSize = FrameSize();
    uint32_t frames = capacity / frameSize;
    if (frames == 0)
        return E_FAIL;
    const uint64_t loopEnd = m_loopStart + m_loopLength;
    uint32_t done = 0;
    while (done < frames) {
        const bool looping = m_loopLength != 0 && *loopPasses != 0;
        const uint64_t stop = looping ? loopEnd : m_sampleCount;
        // Stops at the loop end or track end, whichever applies. With a loop of 60 frames from 40,
        // position 90 and 30 frames to fill, 10 are decoded, the position goes back to 40 and 20
        // more follow, ending at 60. A position already at or past stop gives 0.
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(frames - done, stop - std::min(stop, m_position)));
        int64_t got = 0;
        if (want > 0) {
            got = Decode(out + size_t{done} * frameSize, want);
            if (got < 0)
                return static_cast<HRESULT>(got);
            done += static_cast<uint32_t>(got);
            m_position += static_cast<uint64_t>(got);
        }
        // Checked even when the buffer is now full, so the next call starts from the loop start.
        // When the last pass is used up, the next round runs on to m_sampleCount.
        if (m_position >= stop && looping) {
            if (*loopPasses > 0)
                --*loopPasses;
            const HRESULT hr = SeekTo(m_loopStart);
            if (hr < 0)
                return hr;
            m_position = m_loopStart;
            fill->passedLoop = true;
            continue;
        }
        if (m_position >= m_sampleCount || got == 0) {
            // The end of the track, or a decoder that has no more data than its header said.
            fill->last = true;
            break;
        }
    }
    fill->bytes = done * frameSize;
    return S_OK;
}

}  // namespace sonel
