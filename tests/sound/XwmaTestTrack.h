#pragma once
#include <cstdint>
#include <vector>

namespace sonel::test {

// An xWMA track made with libavcodec's WMA 2 encoder from interleaved 16-bit samples: "fmt " (tag 0x161
// with the encoder's settings after the record), "dpds" (cumulative decoded bytes per packet) and "data"
// (the packets). Empty when the encoder is missing.
struct SXwmaTrack {
    std::vector<uint8_t> fmt, dpds, data;  // the chunks' bytes
    uint32_t packetCount = 0;
    uint32_t packetSize = 0;
    uint32_t samplesPerPacket = 0;

    // The RIFF file of the chunks: "fmt ", "dpds", "data" (or the table after the data).
    std::vector<uint8_t> Bytes(bool tableAfterData = false) const;
};
SXwmaTrack EncodeXwma(const std::vector<int16_t>& samples, uint32_t rate, uint32_t channels);

}  // namespace sonel::test
