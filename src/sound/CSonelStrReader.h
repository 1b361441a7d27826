#pragma once
#include "platform/audio/AudioResults.h"
#include "sound/CSonelStrFile.h"

#include <FAudio.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace sonel {

static_assert(sizeof(FAudioWaveFormatExtensible) == 40);

// A track of a stream file decoded to PCM for the streaming voice: its format, length and loop region, and
// the buffers it fills from a start sample. The track lies in the file from its offset to its end (the end
// of the file, or where the next track of a stream set begins). The file must stay open while the reader
// lives; every read goes through it.
class CSonelStrReader {
public:
    using HRESULT = platform::audio::HRESULT;

    virtual ~CSonelStrReader() = default;
    // Reads the track's header. E_FAIL for a file that is not open or a damaged header, E_UNEXPECTED for a
    // format that cannot be played, HRESULT_FROM_WIN32(ERROR_UNSUPPORTED_TYPE) for another kind of track.
    virtual HRESULT Open(CSonelStrFile* file, uint64_t offset, uint64_t end) = 0;
    // Decoding goes on from this sample. E_INVALIDARG when it is not below the sample count.
    HRESULT Prepare(uint64_t sample);

    struct SFill {
        uint32_t bytes = 0;
        bool last = false;         // the track ends with this buffer
        bool passedLoop = false;   // the buffer went back to the loop start
    };
    // Fills up to capacity bytes (whole frames) from the decode position, going back to the loop start at
    // the loop end while loop passes are left (-1: endless; lowered by one per pass). Negative on a
    // decoding error.
    HRESULT Fill(uint8_t* out, uint32_t capacity, int32_t* loopPasses, SFill* fill);

    const FAudioWaveFormatEx& Format() const { return m_format.Format; }
    uint32_t FrameSize() const { return m_format.Format.nBlockAlign; }
    uint32_t SampleRate() const { return m_format.Format.nSamplesPerSec; }
    uint64_t SampleCount() const { return m_sampleCount; }
    uint64_t LoopStart() const { return m_loopStart; }
    uint64_t LoopLength() const { return m_loopLength; }
    uint32_t ChannelMask() const { return m_channelMask; }
    bool IsVorbisOrder() const { return m_vorbisOrder; }
    uint32_t GroupCount() const { return m_groupCount; }
    uint64_t Position() const { return m_position; }

    // The first bytes of a track (up to 256, fewer when the track is shorter) and the reader they call for;
    // null when none fits or nothing can be read.
    static std::unique_ptr<CSonelStrReader> Create(CSonelStrFile* file, uint64_t offset, uint64_t end);

protected:
    // Positions the decoder at sample.
    virtual HRESULT SeekTo(uint64_t sample) = 0;
    // Decodes up to frames frames into out: the frames decoded, 0 at the end of data, negative on error.
    virtual int64_t Decode(uint8_t* out, uint32_t frames) = 0;
    static constexpr HRESULT kUnsupportedType = static_cast<HRESULT>(0x80070000u | 1630u);  // ERROR_UNSUPPORTED_TYPE

    // Reads size bytes at a position of the track (from its offset), not past its end.
    bool ReadAt(void* buffer, uint32_t size, uint64_t position) const;
    // The end of the track in the file (its offset + size).
    static uint64_t TrackEnd(const CSonelStrFile* file, uint64_t offset, uint64_t end);

    struct SRiffChunk {
        char id[4] = {};
        uint32_t size = 0;
        uint64_t body = 0;  // position of the chunk's bytes in the track
    };
    // Reads the RIFF header of the given form type ("WAVE", "XWMA") and walks its chunks up to "data":
    // "fmt " is read into m_format (once, at most 40 bytes), every other chunk before "data" goes to visit
    // (a negative result stops the walk with it). Both "fmt " and "data" are required (E_FAIL); another
    // form type gives HRESULT_FROM_WIN32(ERROR_UNSUPPORTED_TYPE).
    template <typename Visit>
    HRESULT WalkRiff(const char* form, Visit&& visit, SRiffChunk* data);

    CSonelStrFile* m_file = nullptr;
    uint64_t m_offset = 0;
    uint64_t m_size = 0;  // bytes of the track in the file
    FAudioWaveFormatExtensible m_format{};
    uint64_t m_sampleCount = 0;
    uint64_t m_loopStart = 0;
    uint64_t m_loopLength = 0;
    uint32_t m_channelMask = 0;
    bool m_vorbisOrder = false;
    uint32_t m_groupCount = 1;
    uint64_t m_position = 0;
private:
    // One step of WalkRiff: the next chunk header from position; false on a read error.
    bool ReadChunkHeader(uint64_t position, SRiffChunk* chunk) const;
    // The RIFF header: the end of the form, or 0 with the failure in *hr.
    uint64_t ReadRiffHeader(const char* form, HRESULT* hr) const;
};

template <typename Visit>
platform::audio::HRESULT CSonelStrReader::WalkRiff(const char* form, Visit&& visit, SRiffChunk* data) {
    HRESULT hr = platform::audio::S_OK;
    const uint64_t riffEnd = ReadRiffHeader(form, &hr);
    if (riffEnd == 0)
        return hr;
    bool haveFormat = false, haveData = false;
    for (uint64_t position = 12; position < riffEnd;) {
        SRiffChunk chunk;
        if (!ReadChunkHeader(position, &chunk))
            return platform::audio::E_FAIL;
        if (std::memcmp(chunk.id, "fmt ", 4) == 0) {
            if (haveFormat || chunk.size > 40)
                return platform::audio::E_FAIL;
            m_format = {};
            if (!ReadAt(&m_format, chunk.size, chunk.body))
                return platform::audio::E_FAIL;
            haveFormat = true;
        } else if (std::memcmp(chunk.id, "data", 4) == 0) {
            *data = chunk;
            haveData = true;
            break;
        } else if ((hr = visit(chunk)) < 0) {
            return hr;
        }
        position = chunk.body + chunk.size + (chunk.size & 1);
    }
    return haveFormat && haveData ? platform::audio::S_OK : platform::audio::E_FAIL;
}

}  // namespace sonel
