/*
 * Encodes 16-bit samples with libavcodec and lays the result out as the chunks of an xWMA file.
 * EncodeXwma feeds the encoder frames of one size, pads its output to whole blocks and derives the
 * format record and the table from the opened codec context. Bytes works out the chunk sizes anew
 * from the three vectors on each call, so a test can alter them in between and still get a
 * well-formed RIFF file.
 */
#include "sound/XwmaTestTrack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace sonel::test {
namespace {

// Little-endian whatever the host's byte order: 8192 becomes 00 20 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The size field leaves out the pad byte that keeps the next chunk on an even offset: a body of 5
// bytes takes 14 in the file and states 5. The id must have at least four characters.
void Chunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

}  // namespace

SXwmaTrack EncodeXwma(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels) {
    SXwmaTrack track;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (codec == nullptr)
        return track;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_rate = int(rate);
    av_channel_layout_default(&c->ch_layout, int(channels));
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->bit_rate = 128000;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return track;
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    std::vector<uint8_t> data;
    const auto drain = [&] {
        while (avcodec_receive_packet(c, packet) >= 0) {
            data.insert(data.end(), packet->data, packet->data + packet->size);
            // Rounds the end up to a whole block with zeros, so that each packet starts at a
            // multiple of the block size: with blocks of 100 bytes, 250 become 300.
            data.resize((data.size() + c->block_align - 1) / c->block_align * c->block_align, 0);
            av_packet_unref(packet);
        }
    };
    const uint32_t frames = uint32_t(samples.size() / channels);
    // Known once the codec is open, which is why it is read here.
    const uint32_t step = uint32_t(c->frame_size);
    // The last frame is filled up with silence: 44100 frames in steps of 2048 take 22 passes, the
    // last with 956 silent frames.
    for (uint32_t at = 0; at < frames; at += step) {
        frame->nb_samples = int(step);
        frame->format = c->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        av_frame_get_buffer(frame, 0);
        for (uint32_t ch = 0; ch < channels; ++ch) {
            float* out = reinterpret_cast<float*>(frame->extended_data[ch]);
            for (uint32_t i = 0; i < step; ++i)
                out[i] = at + i < frames ? samples[size_t(at + i) * channels + ch] / 32768.0f : 0.0f;
        }
        avcodec_send_frame(c, frame);
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input has ended, and the drain after it collects the
    // packets it still held back.
    avcodec_send_frame(c, nullptr);
    drain();

    track.packetSize = uint32_t(c->block_align);
    track.packetCount = uint32_t(data.size() / track.packetSize);
    track.samplesPerPacket = step;
    std::vector<uint8_t> fmt;
    Put16(fmt, 0x161);
    Put16(fmt, uint16_t(channels));
    Put32(fmt, rate);
    Put32(fmt, uint32_t(c->bit_rate / 8));
    Put16(fmt, uint16_t(c->block_align));
    Put16(fmt, 16);
    Put16(fmt, uint16_t(c->extradata_size));
    fmt.insert(fmt.end(), c->extradata, c->extradata + c->extradata_size);
    std::vector<uint8_t> dpds;
    // Entry i is the total of 16-bit PCM bytes after packet i: in stereo with a step of 2048 the
    // table runs 8192, 16384, 24576.
    for (uint32_t i = 1; i <= track.packetCount; ++i)
        Put32(dpds, i * step * channels * 2);
    track.fmt = fmt;
    track.dpds = dpds;
    track.data = data;

    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return track;
}

std::vector<uint8_t> SXwmaTrack::Bytes(bool tableAfterData) const {
    std::vector<uint8_t> body{'X', 'W', 'M', 'A'};
    Chunk(body, "fmt ", fmt);
    if (!tableAfterData)
        Chunk(body, "dpds", dpds);
    Chunk(body, "data", data);
    if (tableAfterData)
        Chunk(body, "dpds", dpds);
    std::vector<uint8_t> bytes{'R', 'I', 'F', 'F'};
    // The RIFF size counts from the form type on, without the eight bytes of the tag and the size
    // itself.
    Put32(bytes, uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

}  // namespace sonel::test
