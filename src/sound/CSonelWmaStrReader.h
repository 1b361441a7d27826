#pragma once
#include "sound/CSonelStrReader.h"

namespace sonel {

// RIFF XWMA tracks. The header and packet table are checked; decoding is not built yet (the audio engine
// here has no WMA decoder), so Open fails with E_NOTIMPL after the checks and the player reports the
// track as failed instead of playing silence.
class CSonelWmaStrReader final : public CSonelStrReader {
public:
    static constexpr HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001u);  // E_NOTIMPL

    HRESULT Open(CSonelStrFile* file, uint64_t offset, uint64_t end) override;

protected:
    HRESULT SeekTo(uint64_t) override { return platform::audio::E_FAIL; }
    int64_t Decode(uint8_t*, uint32_t) override { return platform::audio::E_FAIL; }
};

}  // namespace sonel
