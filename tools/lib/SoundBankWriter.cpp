/*
 * Builds a sound bank as two separate blobs, one of records and one of wave bytes, from cues
 * collected beforehand. Adding a cue just stores it; offsets, sizes and counts are worked out in
 * Build, which leaves the writer unchanged and so can be called again after more cues. The offsets
 * count from the end of the id record, because the id is put in front once the body is complete.
 */
#include "tools/lib/SoundBankWriter.h"

#include <cstring>
#include <stdexcept>

namespace kvtools {
namespace {

template <typename T>
void PutAt(std::vector<uint8_t>& out, size_t at, const T& value) {
    // Grows but does not shrink, so an early table slot can be filled in after later records
    // exist; skipped bytes become 0.
    if (out.size() < at + sizeof(T))
        out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

std::vector<uint8_t> WithId(const char* magic, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> blob;
    sonel::SSoundBankId id{};
    std::memcpy(id.magic, magic, 4);
    std::memcpy(id.zeros, "0000", 4);
    // The stored size includes the id record itself.
    id.size = static_cast<uint32_t>(sizeof(id) + body.size());
    PutAt(blob, 0, id);
    blob.insert(blob.end(), body.begin(), body.end());
    return blob;
}

}  // namespace

SoundBankWriter::SoundBankWriter(float volume, uint32_t output, uint8_t priorityOffset) {
    std::memcpy(m_header.magic, "PWB2", 4);
    m_header.priorityOffset = priorityOffset;
    m_header.volume = volume;
    m_header.output = output;
}

void SoundBankWriter::AddCue(Cue cue) {
    // The layer count is stored in one byte, where 256 would wrap to 0.
    if (cue.layers.empty() || cue.layers.size() > 255)
        throw std::invalid_argument("a cue has 1 to 255 layers");
    m_cues.push_back(std::move(cue));
    m_empty.push_back(false);
}

void SoundBankWriter::AddEmptyCue() {
    m_cues.emplace_back();
    m_empty.push_back(true);
}

SoundBankWriter::Built SoundBankWriter::Build() const {
    std::vector<uint8_t> header;
    std::vector<uint8_t> data;
    sonel::SSoundBankHeader bankHeader = m_header;
    bankHeader.cueCount = static_cast<uint16_t>(m_cues.size());
    PutAt(header, 0, bankHeader);
    // Reserves the zeroed offset table first, so cue records start behind it and empty cues keep
    // offset 0.
    header.resize(sizeof(bankHeader) + 4 * m_cues.size());
    for (size_t i = 0; i < m_cues.size(); ++i) {
        if (m_empty[i])
            continue;
        const Cue& cue = m_cues[i];
        // Rounds up to a multiple of 4: 50 becomes 52, 52 stays.
        const size_t cueOffset = (header.size() + 3) & ~size_t{3};
        PutAt(header, sizeof(bankHeader) + 4 * i, static_cast<uint32_t>(cueOffset));
        sonel::SSoundBankCue record = cue.record;
        record.layerCount = static_cast<uint8_t>(cue.layers.size());
        PutAt(header, cueOffset, record);
        const bool table = (record.flags & sonel::CUE_LAYER_TABLE) != 0;
        if (table) {
            PutAt(header, cueOffset + sizeof(record), cue.firstLayerOffset);
            PutAt(header, cueOffset + sizeof(record) + 2, cue.layerStride);
        }
        for (size_t l = 0; l < cue.layers.size(); ++l) {
            sonel::SSoundBankLayer layer = cue.layers[l].record;
            // Must be read before the wave is appended, while the end of data is still this
            // layer's start.
            layer.dataOffset = static_cast<uint32_t>(data.size());
            layer.dataSize = static_cast<uint32_t>(cue.layers[l].wave.size());
            data.insert(data.end(), cue.layers[l].wave.begin(), cue.layers[l].wave.end());
            // With the defaults 48 and 72, layer 2 lies 192 bytes after its cue.
            const size_t at = table ? cueOffset + cue.firstLayerOffset + size_t{cue.layerStride} * l
                                    : cueOffset + sizeof(record) + sizeof(layer) * l;
            PutAt(header, at, layer);
        }
    }
    return {WithId("_HBW", header), WithId("_DBW", data)};
}

SoundBankWriter::Layer SoundBankWriter::PcmLayer(const std::vector<int16_t>& samples, uint32_t rate,
                                                 uint32_t channels) {
    Layer layer;
    // Rate in bits 0-19, codec from bit 20, channels from bit 24. channels must not be 0, as the
    // length divides by it.
    layer.record.format = (rate & 0xFFFFFu) | (uint32_t{sonel::CODEC_PCM16} << 20) | (channels << 24);
    layer.record.length = static_cast<uint32_t>(samples.size() / channels);
    layer.record.volume = 1.0f;
    layer.wave.resize(samples.size() * 2);
    std::memcpy(layer.wave.data(), samples.data(), layer.wave.size());
    return layer;
}

}  // namespace kvtools
