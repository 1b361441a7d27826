/*
 * Reads cues, layers and wave data out of a bank held in two memory blobs, one of records and one
 * of samples. Attach checks the cue table and every cue and layer it leads to before it keeps
 * anything, and the getters rely on that instead of repeating the checks. The bank keeps views,
 * not copies, so both blobs must stay in memory and unchanged while it is attached. Records are
 * copied out on each call, and offsets are summed in 64 bits so that large values cannot wrap past
 * a bounds check.
 */
#include "sound/CSoundBank.h"
#include "sound/FailWithReason.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sonel {
namespace {

// Does no bounds check; the caller has made sure that offset + sizeof(T) fits. Copying the bytes
// lets a record start at an unaligned offset.
template <typename T>
T ReadAt(std::span<const uint8_t> bytes, uint64_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}


// The body of a bank blob after its id, or an empty span when the id is damaged.
std::span<const uint8_t> BlobBody(std::span<const uint8_t> blob, const char* magic) {
    if (blob.size() < sizeof(SSoundBankId))
        return {};
    const auto id = ReadAt<SSoundBankId>(blob, 0);
    if (std::memcmp(id.magic, magic, 4) != 0 || std::memcmp(id.zeros, "0000", 4) != 0)
        return {};
    // The size in the id includes the id itself. Bytes of the blob after that size are ignored.
    if (id.size < sizeof(SSoundBankId) || id.size > blob.size())
        return {};
    // A blob holding just an id gives an empty span whose pointer is not null. Attach tests the
    // pointer, so it can tell this from a damaged id.
    return blob.subspan(sizeof(SSoundBankId), id.size - sizeof(SSoundBankId));
}

// The sample rates the audio engine takes.
constexpr uint32_t kLowestRate = 1000;
constexpr uint32_t kHighestRate = 200000;

// Why a layer of a codec the engine plays (PCM 16-bit, MS ADPCM) cannot be given to the audio engine, or
// nullptr. The engine derives an ADPCM block's samples from its block align alone and reads as far as the
// length and the loop region say, so both must agree with the layer's own fields and wave data.
const char* LayerProblem(const SSoundBankLayer& layer) {
    const uint32_t channels = layer.Channels();
    if (channels == 0 || channels > 8)
        return "layer: channel count outside 1-8";
    if (layer.SampleRate() < kLowestRate || layer.SampleRate() > kHighestRate)
        return "layer: sample rate outside 1000-200000 Hz";
    uint64_t samplesInData = 0;
    if (layer.Codec() == CODEC_PCM16) {
        // Two bytes per sample and channel: 4000 bytes of stereo hold 1000 samples per channel.
        // The channel check above keeps the divisor from being 0.
        samplesInData = layer.dataSize / (2u * channels);
    } else {
        // Each channel needs its 7-byte block header. This also refuses a block align of 0 before
        // it is used as a divisor below.
        const uint32_t perChannel = layer.adpcmBlockAlign / channels;
        if (layer.adpcmBlockAlign % channels != 0 || perChannel < 7)
            return "layer: ADPCM block align too small";
        // The 7 header bytes carry 2 samples and each further byte 2 more: 70 bytes per channel
        // give 2 + 63 * 2 = 128, the same as (70 - 6) * 2.
        if (layer.adpcmSamplesPerBlock != (perChannel - 6) * 2)
            return "layer: ADPCM samples per block do not match its block align";
        // Only whole blocks count: 1000 bytes with a block align of 140 are 7 blocks, so 7 * 128 =
        // 896 samples in stereo.
        samplesInData = uint64_t{layer.dataSize / layer.adpcmBlockAlign} * layer.adpcmSamplesPerBlock;
    }
    if (layer.length > samplesInData)
        return "layer: length past its wave data";
    // A loop start at the length is a loop of no samples, played as no loop.
    if ((layer.flags & LAYER_LOOP) != 0 && layer.loopStart > layer.length)
        return "layer: loop start past its length";
    // A voice turns its volume, pitch and pan into gains, a playback rate and sample positions: a value that
    // is no number (NaN, infinity) would reach those casts and the mixer unchecked.
    for (const float value : {layer.volume, layer.randomVolume, layer.pitch, layer.randomPitch, layer.panLeftRight,
                              layer.panFrontBack})
        if (!std::isfinite(value))
            return "layer: volume, pitch or pan is not a finite number";
    return nullptr;
}

// Layers of other codecs may still be in an attached bank: Attach checks where their record and
// data lie but not their format fields.
bool IsPlayedCodec(const SSoundBankLayer& layer) {
    return layer.Codec() == CODEC_PCM16 || layer.Codec() == CODEC_MSADPCM;
}

}  // namespace

// The table is two 16-bit values right after the cue record. When they do not fit in the header,
// the outputs are left untouched.
bool CSoundBank::CueLayerTable(std::span<const uint8_t> header, uint32_t cueOffset, uint16_t* first,
                               uint16_t* stride) {
    const uint64_t at = uint64_t{cueOffset} + sizeof(SSoundBankCue);
    if (at + 4 > header.size())
        return false;
    *first = ReadAt<uint16_t>(header, at);
    *stride = ReadAt<uint16_t>(header, at + 2);
    return true;
}

// With a table, first and stride are counted from the start of the cue: a cue at 100 with first 40
// and stride 200 has layer 2 at 100 + 40 + 400 = 540. Without one, the layers follow the cue
// record back to back.
uint64_t CSoundBank::LayerOffset(uint32_t cueOffset, const SSoundBankCue& cue, uint16_t first, uint16_t stride,
                                 uint32_t layer) {
    if (cue.flags & CUE_LAYER_TABLE)
        return uint64_t{cueOffset} + first + uint64_t{stride} * layer;
    return uint64_t{cueOffset} + sizeof(SSoundBankCue) + uint64_t{sizeof(SSoundBankLayer)} * layer;
}

// The old bank is dropped first and the members are set only after the last check, so a failed
// call leaves nothing attached.
bool CSoundBank::Attach(std::span<const uint8_t> headerBlob, std::span<const uint8_t> dataBlob, std::string* why) {
    Detach();
    const std::span<const uint8_t> header = BlobBody(headerBlob, "_HBW");
    const std::span<const uint8_t> data = BlobBody(dataBlob, "_DBW");
    if (header.data() == nullptr)
        return Fail(why, "bank header blob: bad id or size");
    if (data.data() == nullptr)
        return Fail(why, "bank data blob: bad id or size");
    if (header.size() < sizeof(SSoundBankHeader))
        return Fail(why, "bank header: too short");
    const auto bankHeader = ReadAt<SSoundBankHeader>(header, 0);
    if (std::memcmp(bankHeader.magic, "PWB2", 4) != 0)
        return Fail(why, "bank header: not PWB2");
    if (!std::isfinite(bankHeader.volume))
        return Fail(why, "bank header: volume is not a finite number");
    // In 32 bits, 0x40000000 cues of 4 bytes would wrap to 0 and pass the size test.
    const uint64_t tableEnd = sizeof(SSoundBankHeader) + uint64_t{4} * bankHeader.cueCount;
    if (tableEnd > header.size())
        return Fail(why, "bank header: cue table past the end");

    for (uint32_t i = 0; i < bankHeader.cueCount; ++i) {
        const uint32_t cueOffset = ReadAt<uint32_t>(header, sizeof(SSoundBankHeader) + uint64_t{4} * i);
        // Offset 0 marks an unused cue number. It is no error here, and GetCue returns nothing for
        // it.
        if (cueOffset == 0)
            continue;
        if (uint64_t{cueOffset} + sizeof(SSoundBankCue) > header.size())
            return Fail(why, "cue record past the end");
        const auto cue = ReadAt<SSoundBankCue>(header, cueOffset);
        if (cue.layerCount == 0)
            return Fail(why, "cue without layers");
        uint16_t first = 0, stride = 0;
        // Must come before the loop, which needs first and stride; they stay 0 and unused when the
        // cue has no table.
        if ((cue.flags & CUE_LAYER_TABLE) != 0 && !CueLayerTable(header, cueOffset, &first, &stride))
            return Fail(why, "cue layer table past the end");
        for (uint32_t l = 0; l < cue.layerCount; ++l) {
            const uint64_t at = LayerOffset(cueOffset, cue, first, stride, l);
            if (at + sizeof(SSoundBankLayer) > header.size())
                return Fail(why, "layer record past the end");
            const auto layer = ReadAt<SSoundBankLayer>(header, at);
            // Checked for every codec, since GetWaveData can be asked for any layer.
            if (uint64_t{layer.dataOffset} + layer.dataSize > data.size())
                return Fail(why, "layer wave data outside the data blob");
            if (IsPlayedCodec(layer))
                if (const char* problem = LayerProblem(layer))
                    return Fail(why, problem);
        }
    }
    m_header = header;
    m_data = data;
    m_bankHeader = bankHeader;
    return true;
}

void CSoundBank::Detach() {
    m_header = {};
    m_data = {};
    m_bankHeader = {};
}

// Nothing for an unused or out-of-range number. The record itself needs no bounds check, because
// Attach has verified every cue offset that is not 0.
std::optional<SSoundBankCue> CSoundBank::GetCue(uint32_t index) const {
    if (!IsAttached() || index >= m_bankHeader.cueCount)
        return std::nullopt;
    const uint32_t cueOffset = ReadAt<uint32_t>(m_header, sizeof(SSoundBankHeader) + uint64_t{4} * index);
    if (cueOffset == 0)
        return std::nullopt;
    return ReadAt<SSoundBankCue>(m_header, cueOffset);
}

std::optional<SSoundBankLayer> CSoundBank::GetLayer(uint32_t index, uint32_t layer) const {
    const std::optional<SSoundBankCue> cue = GetCue(index);
    if (!cue || layer >= cue->layerCount)
        return std::nullopt;
    const uint32_t cueOffset = ReadAt<uint32_t>(m_header, sizeof(SSoundBankHeader) + uint64_t{4} * index);
    uint16_t first = 0, stride = 0;
    // The result can be ignored: Attach refuses a bank in which this table does not fit.
    if ((cue->flags & CUE_LAYER_TABLE) != 0)
        CueLayerTable(m_header, cueOffset, &first, &stride);
    return ReadAt<SSoundBankLayer>(m_header, LayerOffset(cueOffset, *cue, first, stride, layer));
}

std::span<const uint8_t> CSoundBank::GetWaveData(const SSoundBankLayer& layer) const {
    // The layer comes from the caller and need not belong to this bank, so its range is checked
    // again. The result is a view into the data blob.
    if (!IsAttached() || uint64_t{layer.dataOffset} + layer.dataSize > m_data.size())
        return {};
    return m_data.subspan(layer.dataOffset, layer.dataSize);
}

bool CSoundBank::IsLayerPlayable(const SSoundBankLayer& layer) {
    return IsPlayedCodec(layer) && LayerProblem(layer) == nullptr;
}

// Seconds of the longest layer at its own sample rate, without loops or pitch: layers of 44100
// samples at 22050 Hz and at 44100 Hz give 2.0. An unused or unknown cue gives 0.
double CSoundBank::GetCueLength(uint32_t index) const {
    const std::optional<SSoundBankCue> cue = GetCue(index);
    if (!cue)
        return 0.0;
    double longest = 0.0;
    for (uint32_t l = 0; l < cue->layerCount; ++l) {
        const std::optional<SSoundBankLayer> layer = GetLayer(index, l);
        // A rate of 0 can occur in a layer whose codec Attach does not check; such a layer is left
        // out of the maximum.
        if (layer && layer->SampleRate() != 0)
            longest = std::max(longest, static_cast<double>(layer->length) / layer->SampleRate());
    }
    return longest;
}

}  // namespace sonel
