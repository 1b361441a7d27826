#pragma once
#include "sound/CSonelStrReader.h"

#include <vorbis/vorbisfile.h>

namespace sonel {

// Ogg Vorbis tracks, decoded to 16-bit PCM: plain ("OggS", looping from a "LOOP=n" comment to the end) or
// with the 32-byte "POVS" header (loop start, flags and channel layout in the header; the first 256 bytes
// of the Ogg data scrambled by position).
class CSonelVorbisStrReader final : public CSonelStrReader {
public:
    CSonelVorbisStrReader() = default;
    ~CSonelVorbisStrReader() override;
    CSonelVorbisStrReader(const CSonelVorbisStrReader&) = delete;
    CSonelVorbisStrReader& operator=(const CSonelVorbisStrReader&) = delete;

    HRESULT Open(CSonelStrFile* file, uint64_t offset, uint64_t end) override;

    // The loop start of a "LOOP=" comment, read as a C "%u" conversion reads it (white space, a sign,
    // digits; the rest ignored; past 32 bits the largest value); false when no digit follows.
    static bool ParseLoopComment(const char* comment, uint64_t* start);

protected:
    HRESULT SeekTo(uint64_t sample) override;
    int64_t Decode(uint8_t* out, uint32_t frames) override;

private:
    static size_t ReadCallback(void* buffer, size_t size, size_t count, void* self);
    static int SeekCallback(void* self, ogg_int64_t offset, int origin);
    static long TellCallback(void* self);

    OggVorbis_File m_vorbis{};
    bool m_opened = false;
    bool m_scrambled = false;
    uint64_t m_dataOffset = 0;  // of the Ogg data in the track
    uint64_t m_dataSize = 0;
    uint64_t m_readPosition = 0;
};

}  // namespace sonel
