#pragma once
#include "sound/SoundBankFormat.h"

#include <cstdint>
#include <vector>

namespace kvtools {

// Writes sound banks: the header blob ("_HBW" id, "PWB2" header, cue table, cue and layer records) and
// the data blob ("_DBW" id, wave data of every layer one after another).
class SoundBankWriter {
public:
    struct Layer {
        sonel::SSoundBankLayer record{};  // dataOffset and dataSize are filled in by Build
        std::vector<uint8_t> wave;
    };
    struct Cue {
        sonel::SSoundBankCue record{};    // layerCount is filled in by Build
        std::vector<Layer> layers;
        // With CUE_LAYER_TABLE in the flags: the layers lie at this offset from the cue, this far apart.
        uint16_t firstLayerOffset = 48;
        uint16_t layerStride = 72;
    };
    struct Built {
        std::vector<uint8_t> header;
        std::vector<uint8_t> data;
    };

    SoundBankWriter(float volume = 1.0f, uint32_t output = 0, uint8_t priorityOffset = 0);

    // Adds a cue (its index is the order of adding); AddEmptyCue leaves a 0 offset in the table.
    void AddCue(Cue cue);
    void AddEmptyCue();

    Built Build() const;

    // A PCM 16-bit layer record for the given samples (mono unless channels says otherwise).
    static Layer PcmLayer(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels = 1);

private:
    sonel::SSoundBankHeader m_header{};
    std::vector<Cue> m_cues;
    std::vector<bool> m_empty;
};

}  // namespace kvtools
