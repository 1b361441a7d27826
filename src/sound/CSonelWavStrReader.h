#pragma once
#include "sound/CSonelStrReader.h"

namespace sonel {

// RIFF WAVE tracks: PCM or IEEE float (plain or extensible), with the first forward loop of a "smpl" chunk
// before the "data" chunk; the track ends after the loop.
class CSonelWavStrReader final : public CSonelStrReader {
public:
    HRESULT Open(CSonelStrFile* file, uint64_t offset, uint64_t end) override;

protected:
    HRESULT SeekTo(uint64_t sample) override;
    int64_t Decode(uint8_t* out, uint32_t frames) override;

private:
    uint64_t m_dataPosition = 0;
    uint64_t m_dataSize = 0;
    uint64_t m_readPosition = 0;
};

}  // namespace sonel
