#pragma once
#include "sound/SoundBankFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace sonel {

// A sound bank read in place from its two blobs (the caller keeps them alive). Everything that a cue or
// layer addresses is checked once, when the bank is attached: a damaged bank is refused, and after a
// successful Attach every accessor stays inside the blobs.
class CSoundBank {
public:
    // Checks both blobs; false (with a short reason) when either is damaged. The blobs' own size fields
    // must not exceed the sizes given; the blobs are read only up to them.
    bool Attach(std::span<const uint8_t> headerBlob, std::span<const uint8_t> dataBlob, std::string* why = nullptr);
    void Detach();
    bool IsAttached() const { return m_header.data() != nullptr; }

    const SSoundBankHeader& Header() const { return m_bankHeader; }
    uint16_t GetCueCount() const { return m_bankHeader.cueCount; }

    // The cue record of index, or nothing for an index out of range or an empty entry.
    std::optional<SSoundBankCue> GetCue(uint32_t index) const;
    // A layer record of a cue (layer below the cue's layer count).
    std::optional<SSoundBankLayer> GetLayer(uint32_t cue, uint32_t layer) const;
    // The layer's wave data inside the data blob.
    std::span<const uint8_t> GetWaveData(const SSoundBankLayer& layer) const;

    // True when the layer can be played: codec PCM 16-bit or MS ADPCM, 1-8 channels, a rate of
    // 1000-200000 Hz, for ADPCM a block align of at least 7 bytes a channel and the samples per block
    // that block align gives, a length within its wave data and a loop start not past the length. Attach
    // refuses a bank with a layer of those codecs that fails this; layers of other codecs are kept but
    // never played.
    static bool IsLayerPlayable(const SSoundBankLayer& layer);

    // The longest of the cue's playable layers, in seconds (length in samples / sample rate); 0 for a
    // missing cue.
    double GetCueLength(uint32_t index) const;

private:
    // Offset of a cue's layer record from the header body's start.
    static uint64_t LayerOffset(uint32_t cueOffset, const SSoundBankCue& cue, uint16_t first, uint16_t stride,
                                uint32_t layer);
    static bool CueLayerTable(std::span<const uint8_t> header, uint32_t cueOffset, uint16_t* first, uint16_t* stride);

    std::span<const uint8_t> m_header;  // the header body (after the 12-byte id), cut at the id's size
    std::span<const uint8_t> m_data;    // the wave data (after its id), cut at the id's size
    SSoundBankHeader m_bankHeader{};
};

}  // namespace sonel
