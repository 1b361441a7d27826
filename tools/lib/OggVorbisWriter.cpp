/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis stream held in memory. The three Vorbis
 * headers go out first; then the audio passes in chunks through analysis, bitrate handling and
 * packets, and finished pages are appended to the result. The library objects are cleared in the
 * reverse order of their setup, because the block uses the dsp state and the dsp state uses the
 * info.
 */
#include "tools/lib/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

namespace kvtools {

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels,
                                     const std::vector<std::string>& comments, float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Zero channels must be refused before the frame count below divides by them.
    if (channels == 0 || vorbis_encode_init_vbr(&info, long(channels), long(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments)
        vorbis_comment_add(&comment, text.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    // A page points into the stream's own buffers, so its bytes are copied before the next call on
    // that stream.
    const auto writePage = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing ends the header pages here, since Vorbis requires audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    const size_t frames = samples.size() / channels;
    constexpr size_t kChunk = 1024;
    // The <= gives a last pass with count 0, which tells the encoder that the input has ended:
    // 2500 frames run as 1024, 1024, 452 and 0.
    for (size_t done = 0; done <= frames;) {
        const size_t count = std::min(kChunk, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t f = 0; f < count; ++f)
                for (uint32_t c = 0; c < channels; ++c)
                    buffer[c][f] = float(samples[(done + f) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(count));
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage(page);
            }
        }
        if (count == 0)
            break;
        done += count;
    }
    // Pages that pageout held back as not yet full are written now.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace kvtools
