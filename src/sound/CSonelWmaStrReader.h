#pragma once
#include "sound/CSonelStrReader.h"

#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace sonel {

// RIFF XWMA tracks (WMA 2 or WMA Pro packets of block-align bytes with a table of cumulative decoded
// bytes), decoded to 16-bit PCM with libavcodec because the audio engine here has no WMA decoder. A packet
// that does not decode fails the track (a negative Decode), so a damaged track is reported as failed
// instead of playing silence. No loop.
class CSonelWmaStrReader final : public CSonelStrReader {
public:
    // The packet table must fit the player's decode memory, as it would on the original device.
    static constexpr uint32_t kMaxTableBytes = 524288;

    CSonelWmaStrReader() = default;
    ~CSonelWmaStrReader() override;
    CSonelWmaStrReader(const CSonelWmaStrReader&) = delete;
    CSonelWmaStrReader& operator=(const CSonelWmaStrReader&) = delete;

    HRESULT Open(CSonelStrFile* file, uint64_t offset, uint64_t end) override;

    // A decoded sample (full scale 1.0) as 16-bit PCM, clamped; false for NaN or an infinity, which fail
    // the packet.
    static bool ToPcm16(float v, int16_t* out);

protected:
    HRESULT SeekTo(uint64_t sample) override;
    int64_t Decode(uint8_t* out, uint32_t frames) override;

private:
    HRESULT OpenDecoder(uint32_t tag, bool extensible);
    void CloseDecoder();
    // Sends the next packet (or, after the last, the end of data) and takes what the decoder gives into
    // m_pcm. Negative on a decoding error; 0 when nothing more will come.
    int64_t DecodeNextPacket();
    HRESULT TakeFrames();

    std::vector<uint32_t> m_table;  // cumulative decoded bytes after each packet
    uint64_t m_dataPosition = 0;
    uint32_t m_packetSize = 0;
    uint32_t m_sourceFrameSize = 0;  // bytes of one decoded frame as the table counts them
    uint32_t m_nextPacket = 0;
    uint64_t m_packetSamples = 0;    // the most samples one packet decodes to, as the table counts them
    bool m_drained = false;

    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<uint8_t> m_packetBytes;
    std::vector<int16_t> m_pcm;    // decoded and not yet given out, interleaved
    size_t m_pcmRead = 0;          // in samples of m_pcm
    uint64_t m_pcmPosition = 0;    // track sample of m_pcm[m_pcmRead]
    uint64_t m_wanted = 0;         // the next sample to give out (earlier ones are dropped after a seek)
};

}  // namespace sonel
