/*
 * Decodes xWMA tracks (WMA 2 and WMA Pro) to 16-bit PCM with libavcodec. Open reads the "dpds"
 * table, which gives the decoded byte count reached after each packet, and takes from it the track
 * length and the map SeekTo uses to find a packet. Decode empties m_pcm and calls DecodeNextPacket
 * for more, which sends one packet and lets TakeFrames convert whatever comes out. m_pcmPosition
 * is the track sample at the read point of m_pcm; frames before m_wanted are thrown away. SeekTo
 * sets up this state, so Prepare comes before the first Fill.
 */
#include "sound/CSonelWmaStrReader.h"
#include "sound/WaveFormatTags.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace sonel {

using namespace platform::audio;

bool CSonelWmaStrReader::ToPcm16(float v, int16_t* out) {
    // A damaged packet can decode to values that are no numbers at all; they fail the packet (a NaN
    // would pass the clamp and reach the cast).
    if (!std::isfinite(v))
        return false;
    // 0.5 becomes 16384; 1.0 scales to 32768, which does not fit 16 bits and is clamped to 32767.
    const float scaled = std::nearbyint(v * 32768.0f);
    *out = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    return true;
}

CSonelWmaStrReader::~CSonelWmaStrReader() { CloseDecoder(); }

// The libav free functions accept null and set the pointer to null, so this can run repeatedly. A
// null m_codec then makes SeekTo and Decode fail.
void CSonelWmaStrReader::CloseDecoder() {
    avcodec_free_context(&m_codec);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

HRESULT CSonelWmaStrReader::Open(CSonelStrFile* file, uint64_t offset, uint64_t end) {
    CloseDecoder();
    m_table.clear();
    if (file == nullptr || !file->IsOpen())
        return E_FAIL;
    m_file = file;
    m_offset = offset;
    m_size = TrackEnd(file, offset, end) - offset;

    bool haveTable = false;
    SRiffChunk table, data;
    const HRESULT hr = WalkRiff(
        "XWMA",
        [&](const SRiffChunk& chunk) -> HRESULT {
            if (std::memcmp(chunk.id, "dpds", 4) != 0)
                return S_OK;
            // Each entry is 4 bytes, and at least one is needed because the last entry gives the
            // track length.
            if (haveTable || chunk.size < 4 || chunk.size % 4 != 0)
                return E_FAIL;
            haveTable = true;
            // Only the place is noted here; the table is read after the walk, once its size has
            // been checked.
            table = chunk;
            return S_OK;
        },
        &data);
    if (hr < 0)
        return hr;
    if (!haveTable)
        return E_FAIL;

    // A copy, because m_format is overwritten below with the PCM format while the source values
    // are still needed.
    const FAudioWaveFormatEx f = m_format.Format;
    const bool extensible = f.wFormatTag == 0xFFFE;
    // An extensible record carries the codec tag in the low 16 bits of its subtype.
    const uint32_t tag = extensible ? (m_format.SubFormat.Data1 & 0xFFFF) : f.wFormatTag;
    // The data must hold exactly one packet of nBlockAlign bytes per table entry: 10 entries with
    // a block align of 2048 need 20480 bytes. DecodeNextPacket finds packets by multiplying and
    // relies on this.
    if (f.nChannels < 1 || f.nChannels > 6 || (tag != kTagWma2 && tag != kTagWmaPro) || f.nSamplesPerSec < 1000 ||
        f.nSamplesPerSec > 200000 || f.nBlockAlign == 0 || uint64_t{table.size / 4} * f.nBlockAlign != data.size)
        return E_UNEXPECTED;
    // The table counts decoded bytes in frames of the format's sample size; a frame of no bytes counts nothing.
    m_sourceFrameSize = uint32_t{f.nChannels} * f.wBitsPerSample / 8u;
    if (m_sourceFrameSize == 0)
        return E_UNEXPECTED;
    // Limits the allocation below and makes sure that every packet lies inside the track.
    if (table.size > kMaxTableBytes || data.body > m_size || data.size > m_size - data.body)
        return E_FAIL;
    m_table.resize(table.size / 4);
    if (!ReadAt(m_table.data(), table.size, table.body))
        return E_FAIL;
    // Cumulative counts never go down.
    if (!std::is_sorted(m_table.begin(), m_table.end()))
        return E_UNEXPECTED;
    // The last entry is the decoded size of the whole track. The order checked above keeps the
    // differences below from wrapping and lets SeekTo use a binary search.
    m_sampleCount = m_table.back() / m_sourceFrameSize;
    if (m_sampleCount == 0)
        return E_UNEXPECTED;
    // The largest packet in samples, which Decode allows as shortfall at the end. Entries 8192,
    // 16384 and 20480 with 4-byte frames give packets of 2048, 2048 and 1024 samples, so 2048 here
    // and 5120 in all.
    m_packetSamples = 0;
    for (size_t i = 0; i < m_table.size(); ++i)
        m_packetSamples = std::max<uint64_t>(m_packetSamples, (m_table[i] - (i > 0 ? m_table[i - 1] : 0)) / m_sourceFrameSize);
    m_dataPosition = data.body;
    m_packetSize = f.nBlockAlign;

    // Runs before m_format is rewritten, since it reads the source format there, and after
    // m_packetSize is set, since that sizes the packet buffer.
    const HRESULT decoder = OpenDecoder(tag, extensible);
    if (decoder < 0)
        return decoder;

    // What the voice gets: 16-bit PCM in the decoder's channel layout.
    const uint32_t mask =
        m_codec->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<uint32_t>(m_codec->ch_layout.u.mask) : 0;
    m_format = {};
    FAudioWaveFormatEx& out = m_format.Format;
    out.nChannels = f.nChannels;
    out.nSamplesPerSec = f.nSamplesPerSec;
    out.wBitsPerSample = 16;
    out.nBlockAlign = static_cast<uint16_t>(f.nChannels * 2);
    out.nAvgBytesPerSec = out.nBlockAlign * f.nSamplesPerSec;
    m_channelMask = 0;
    if (f.nChannels <= 2) {
        out.wFormatTag = 1;
    } else {
        out.wFormatTag = 0xFFFE;
        out.cbSize = 22;
        m_format.Samples.wValidBitsPerSample = 16;
        m_format.dwChannelMask = mask;
        std::memcpy(&m_format.SubFormat, kSubtypePcm, 16);
        m_channelMask = mask;
    }
    m_nextPacket = 0;
    m_position = 0;
    return S_OK;
}

HRESULT CSonelWmaStrReader::OpenDecoder(uint32_t tag, bool extensible) {
    const FAudioWaveFormatEx& f = m_format.Format;
    const AVCodec* codec = avcodec_find_decoder(tag == kTagWma2 ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_WMAPRO);
    if (codec == nullptr)
        return E_UNEXPECTED;
    m_codec = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_codec == nullptr || m_frame == nullptr || m_packet == nullptr)
        return E_OUTOFMEMORY;
    const uint32_t fileMask = extensible ? m_format.dwChannelMask : 0;
    // The file's mask counts only when it names as many speakers as there are channels; otherwise
    // the default layout for the count is used.
    if (fileMask != 0 && std::popcount(fileMask) == f.nChannels)
        av_channel_layout_from_mask(&m_codec->ch_layout, fileMask);
    else
        av_channel_layout_default(&m_codec->ch_layout, f.nChannels);
    m_codec->sample_rate = static_cast<int>(f.nSamplesPerSec);
    m_codec->block_align = f.nBlockAlign;
    m_codec->bit_rate = int64_t{f.nAvgBytesPerSec} * 8;
    m_codec->bits_per_coded_sample = f.wBitsPerSample;

    // The codec's own settings: the bytes after the format record when a plain record carries them (as
    // encoders write them), else what every xWMA track uses.
    const uint8_t* extra = reinterpret_cast<const uint8_t*>(&m_format) + 18;
    // The least number of settings bytes for each codec; a record that carries fewer gets the
    // fixed settings below.
    const uint32_t need = tag == kTagWma2 ? 6 : 18;
    std::vector<uint8_t> settings(need, 0);
    if (!extensible && f.cbSize >= need) {
        // 22 bytes is all the room m_format has after its 18-byte plain record, so a larger cbSize
        // must not be followed.
        settings.assign(extra, extra + std::min<uint32_t>(f.cbSize, 22));
    } else if (tag == kTagWma2) {
        settings[4] = 31;  // exponent VLC, bit reservoir, variable block length
    } else {
        settings[0] = static_cast<uint8_t>(f.wBitsPerSample);
        const uint32_t mask =
            m_codec->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<uint32_t>(m_codec->ch_layout.u.mask) : 0;
        std::memcpy(settings.data() + 2, &mask, 4);
        settings[14] = 0xE0;
    }
    // libavcodec wants this block from its own allocator, with zeroed padding after the settings,
    // and frees it along with the context.
    m_codec->extradata = static_cast<uint8_t*>(av_mallocz(settings.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (m_codec->extradata == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(m_codec->extradata, settings.data(), settings.size());
    m_codec->extradata_size = static_cast<int>(settings.size());
    if (avcodec_open2(m_codec, codec, nullptr) < 0)
        return E_UNEXPECTED;
    // The decoder may read a little past the packet, so the buffer has zeroed padding that packet
    // reads leave untouched.
    m_packetBytes.assign(size_t{m_packetSize} + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    return S_OK;
}

HRESULT CSonelWmaStrReader::SeekTo(uint64_t sample) {
    if (m_codec == nullptr)
        return E_FAIL;
    // The packet whose decoded bytes reach past the start; decoding begins one packet earlier so that a
    // frame carried over from it comes out whole, and what lies before the start is dropped.
    const uint64_t byte = sample * m_sourceFrameSize;
    // An entry is the end of its packet, so a byte equal to it belongs to the next packet; hence
    // upper_bound. With entries 8192, 16384 and 24576 and 4-byte frames, sample 5000 is byte 20000
    // in packet 2. Decoding starts at packet 1, whose first sample is 2048, and 2952 frames are
    // dropped.
    const auto it = std::upper_bound(m_table.begin(), m_table.end(), byte);
    if (it == m_table.end())
        return E_FAIL;
    const uint32_t packet = static_cast<uint32_t>(it - m_table.begin());
    const uint32_t first = packet > 0 ? packet - 1 : 0;
    // Also brings the decoder out of the drained state, in which it would refuse new packets. This
    // is what lets a track loop after its last packet was decoded.
    avcodec_flush_buffers(m_codec);
    m_nextPacket = first;
    m_drained = false;
    m_pcm.clear();
    m_pcmRead = 0;
    m_pcmPosition = first > 0 ? m_table[first - 1] / m_sourceFrameSize : 0;
    m_wanted = sample;
    return S_OK;
}

HRESULT CSonelWmaStrReader::TakeFrames() {
    const uint32_t channels = m_format.Format.nChannels;
    // The space is reused once everything in it was read; otherwise new frames are added behind
    // the unread ones.
    if (m_pcmRead == m_pcm.size()) {
        m_pcm.clear();
        m_pcmRead = 0;
    }
    for (;;) {
        // Takes frames until the decoder wants input or is finished. Emptying it each time means
        // that the next packet is not refused for lack of room.
        const int r = avcodec_receive_frame(m_codec, m_frame);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return S_OK;
        if (r < 0)
            return E_FAIL;
        const AVFrame& frame = *m_frame;
        const auto format = static_cast<AVSampleFormat>(frame.format);
        // A different channel count would break the interleaving and the frame arithmetic on
        // m_pcm, so it fails the decode.
        if (frame.ch_layout.nb_channels != static_cast<int>(channels) || frame.nb_samples < 0) {
            av_frame_unref(m_frame);
            return E_FAIL;
        }
        const size_t samples = static_cast<size_t>(frame.nb_samples);
        const size_t base = m_pcm.size();
        m_pcm.resize(base + samples * channels);
        int16_t* out = m_pcm.data() + base;
        bool usable = true;
        for (size_t i = 0; i < samples && usable; ++i) {
            for (uint32_t c = 0; c < channels && usable; ++c) {
                int16_t v = 0;
                // Planar formats keep one array per channel, the others a single interleaved one;
                // both end up interleaved in m_pcm. Other sample formats fail.
                switch (format) {
                case AV_SAMPLE_FMT_FLTP: usable = ToPcm16(reinterpret_cast<const float*>(frame.extended_data[c])[i], &v); break;
                case AV_SAMPLE_FMT_FLT: usable = ToPcm16(reinterpret_cast<const float*>(frame.extended_data[0])[i * channels + c], &v); break;
                case AV_SAMPLE_FMT_S16P: v = reinterpret_cast<const int16_t*>(frame.extended_data[c])[i]; break;
                case AV_SAMPLE_FMT_S16: v = reinterpret_cast<const int16_t*>(frame.extended_data[0])[i * channels + c]; break;
                default: usable = false; break;
                }
                out[i * channels + c] = v;
            }
        }
        av_frame_unref(m_frame);
        if (!usable)
            return E_FAIL;
    }
}

int64_t CSonelWmaStrReader::DecodeNextPacket() {
    // Returns 1 after a step, 0 once the decoder was drained, negative on error. A step can yield
    // no frames, so 1 only tells Decode to look again.
    if (m_drained)
        return 0;
    int r;
    if (m_nextPacket < m_table.size()) {
        if (!ReadAt(m_packetBytes.data(), m_packetSize, m_dataPosition + uint64_t{m_nextPacket} * m_packetSize))
            return E_FAIL;
        m_packet->data = m_packetBytes.data();
        m_packet->size = static_cast<int>(m_packetSize);
        r = avcodec_send_packet(m_codec, m_packet);
        ++m_nextPacket;
    } else {
        // After the last packet the decoder gives out what it still holds.
        r = avcodec_send_packet(m_codec, nullptr);
        m_drained = true;
    }
    if (r < 0 && r != AVERROR_EOF)
        return E_FAIL;
    const HRESULT hr = TakeFrames();
    return hr < 0 ? hr : 1;
}

int64_t CSonelWmaStrReader::Decode(uint8_t* out, uint32_t frames) {
    if (m_codec == nullptr)
        return E_FAIL;
    const uint32_t channels = m_format.Format.nChannels;
    uint32_t done = 0;
    while (done < frames) {
        const uint64_t available = (m_pcm.size() - m_pcmRead) / channels;
        if (available == 0) {
            const int64_t r = DecodeNextPacket();
            if (r < 0)
                return r;
            if (r == 0) {
                // Packets the decoder dropped without an error (damaged, or not of the format the header
                // names) leave the track short: that is a failed decode, not a track that ends early. The
                // decoder's own priming may take up to one packet.
                if (m_pcmPosition + m_packetSamples < m_sampleCount)
                    return E_FAIL;
                break;
            }
            continue;
        }
        // Drops the lead-in decoded before the seek target. It may span several rounds, as each
        // one drops no more than is available.
        if (m_pcmPosition < m_wanted) {
            const uint64_t drop = std::min(available, m_wanted - m_pcmPosition);
            m_pcmRead += drop * channels;
            m_pcmPosition += drop;
            continue;
        }
        const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(available, frames - done));
        std::memcpy(out + size_t{done} * channels * 2, m_pcm.data() + m_pcmRead, size_t{take} * channels * 2);
        m_pcmRead += size_t{take} * channels;
        m_pcmPosition += take;
        // Moves the target along with the read point, so nothing is dropped until the next SeekTo.
        m_wanted = m_pcmPosition;
        done += take;
    }
    return done;
}

}  // namespace sonel
