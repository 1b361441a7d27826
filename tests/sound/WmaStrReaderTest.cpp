// xWMA tracks made with libavcodec's own WMA 2 encoder: the header checks, the PCM they decode to, a start
// inside the track, and damaged tracks that fail instead of playing silence.
#include "sound/CSonelWmaStrReader.h"
#include "sound/XwmaTestTrack.h"

#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace sonel {
namespace {

using namespace platform::audio;

constexpr uint32_t kRate = 44100;

const test::SXwmaTrack& Tone() {
    // One second of a 441 Hz tone in stereo at half of full scale.
    static const test::SXwmaTrack track = test::EncodeXwma(kvtools::SineTone(kRate, 2, kRate, 441.0, 0.5), kRate, 2);
    return track;
}

struct SOpened {
    std::vector<uint8_t> bytes;
    CSonelStrFile file;
    std::unique_ptr<CSonelStrReader> reader;
    HRESULT result = E_FAIL;

    explicit SOpened(std::vector<uint8_t> track) : bytes(std::move(track)) {
        EXPECT_EQ(file.OpenMemory(bytes.data(), uint32_t(bytes.size()), nullptr), 0);
        reader = CSonelStrReader::Create(&file, 0, 0);
        result = reader ? reader->Open(&file, 0, 0) : E_FAIL;
    }
};

// Every frame (interleaved) the reader gives from a start sample to the end, or the first failure.
HRESULT Drain(CSonelStrReader& reader, uint64_t start, std::vector<int16_t>* samples) {
    HRESULT hr = reader.Prepare(start);
    if (hr < 0)
        return hr;
    std::vector<uint8_t> buffer(32768);
    int32_t passes = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        CSonelStrReader::SFill fill;
        hr = reader.Fill(buffer.data(), uint32_t(buffer.size()), &passes, &fill);
        if (hr < 0)
            return hr;
        const size_t at = samples->size();
        samples->resize(at + fill.bytes / 2);
        std::memcpy(samples->data() + at, buffer.data(), fill.bytes);
        if (fill.last)
            return S_OK;
    }
    return E_FAIL;
}

TEST(WmaStrReader, AnEncodedToneDecodesToItsLengthPitchAndLevel) {
    const test::SXwmaTrack& track = Tone();
    ASSERT_GT(track.packetCount, 10u);
    SOpened o(track.Bytes());
    ASSERT_EQ(o.result, S_OK);
    EXPECT_EQ(o.reader->SampleCount(), uint64_t{track.packetCount} * track.samplesPerPacket);
    EXPECT_EQ(o.reader->LoopLength(), 0u);
    const FAudioWaveFormatEx& f = o.reader->Format();
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(f.nSamplesPerSec, kRate);

    std::vector<int16_t> pcm;
    ASSERT_EQ(Drain(*o.reader, 0, &pcm), S_OK);
    // The decoder drops its first frame (the encoder's priming), so the track ends up to a packet early.
    ASSERT_LE(pcm.size(), o.reader->SampleCount() * 2);
    ASSERT_GE(pcm.size(), (o.reader->SampleCount() - track.samplesPerPacket) * 2);
    // From 0.25 s to 0.75 s: the tone's pitch (sign changes) and level (RMS of a sine at 0.5).
    size_t changes = 0;
    double sum = 0;
    const size_t from = kRate / 4, to = kRate * 3 / 4;
    for (size_t i = from; i < to; ++i) {
        changes += (pcm[(i - 1) * 2] < 0) != (pcm[i * 2] < 0);
        sum += double(pcm[i * 2 + 1]) * pcm[i * 2 + 1];
    }
    EXPECT_NEAR(double(changes) / 2.0 / 0.5, 441.0, 441.0 * 0.03);
    EXPECT_NEAR(std::sqrt(sum / double(to - from)) / 32768.0, 0.5 / std::sqrt(2.0), 0.05);
}

TEST(WmaStrReader, AStartInsideTheTrackGivesWhatAWholeDecodeGivesThere) {
    SOpened o(Tone().Bytes());
    ASSERT_EQ(o.result, S_OK);
    std::vector<int16_t> whole, tail;
    ASSERT_EQ(Drain(*o.reader, 0, &whole), S_OK);
    // A start inside a packet that is not the first: the packet before it primes the decoder.
    const uint64_t start = uint64_t{Tone().samplesPerPacket} * 7 + 300;
    ASSERT_EQ(Drain(*o.reader, start, &tail), S_OK);
    ASSERT_EQ(tail.size(), whole.size() - start * 2);
    size_t differing = 0;
    for (size_t i = 0; i < tail.size(); ++i)
        differing += std::abs(tail[i] - whole[start * 2 + i]) > 1;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(o.reader->Prepare(o.reader->SampleCount()), E_INVALIDARG);
}

TEST(WmaStrReader, HeaderCasesOpenOrFailAsTheyShould) {
    struct Case {
        const char* what;
        std::function<void(test::SXwmaTrack&)> change;
        bool tableAfterData;
        HRESULT result;
    };
    const auto set16 = [](std::vector<uint8_t>& v, size_t at, uint16_t value) {
        v[at] = uint8_t(value);
        v[at + 1] = uint8_t(value >> 8);
    };
    const Case cases[] = {
        {"as encoded", [](test::SXwmaTrack&) {}, false, S_OK},
        {"table after the data", [](test::SXwmaTrack&) {}, true, E_FAIL},
        {"no table", [](test::SXwmaTrack& t) { t.dpds.clear(); }, false, E_FAIL},
        {"table of 3 bytes", [](test::SXwmaTrack& t) { t.dpds.resize(3); }, false, E_FAIL},
        {"tag 0x160", [&](test::SXwmaTrack& t) { set16(t.fmt, 0, 0x160); }, false, E_UNEXPECTED},
        {"WMA 2 in three channels (no decoder takes it)", [&](test::SXwmaTrack& t) { set16(t.fmt, 2, 3); }, false,
         E_UNEXPECTED},
        {"7 channels", [&](test::SXwmaTrack& t) { set16(t.fmt, 2, 7); }, false, E_UNEXPECTED},
        {"rate 999", [&](test::SXwmaTrack& t) { set16(t.fmt, 4, 999); }, false, E_UNEXPECTED},
        {"a packet too many", [](test::SXwmaTrack& t) { t.dpds.insert(t.dpds.end(), t.dpds.end() - 4, t.dpds.end()); },
         false, E_UNEXPECTED},
        {"block align 0", [&](test::SXwmaTrack& t) { set16(t.fmt, 12, 0); }, false, E_UNEXPECTED},
        // No bytes per decoded frame: the sample count would divide by zero.
        {"bits per sample 0", [&](test::SXwmaTrack& t) { set16(t.fmt, 14, 0); }, false, E_UNEXPECTED},
        {"a table that goes down", [](test::SXwmaTrack& t) { std::fill(t.dpds.end() - 4, t.dpds.end(), 0); }, false,
         E_UNEXPECTED},
        {"a table of nothing decoded", [](test::SXwmaTrack& t) { std::fill(t.dpds.begin(), t.dpds.end(), 0); }, false,
         E_UNEXPECTED},
        {"a table shorter than the data", [](test::SXwmaTrack& t) { t.dpds.resize(4); }, false, E_UNEXPECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SXwmaTrack track = Tone();
        c.change(track);
        SOpened o(track.Bytes(c.tableAfterData));
        EXPECT_EQ(o.result, c.result);
    }

    // A file that ends inside the data: refused when opened.
    std::vector<uint8_t> cut = Tone().Bytes();
    cut.resize(cut.size() - Tone().packetSize);
    SOpened o(cut);
    EXPECT_EQ(o.result, E_FAIL);
}

TEST(WmaStrReader, ADamagedTrackFailsInsteadOfPlayingSilence) {
    struct Case {
        const char* what;
        std::function<void(test::SXwmaTrack&)> change;
    };
    const Case cases[] = {
        {"one damaged packet in the middle",
         [](test::SXwmaTrack& t) { std::fill_n(t.data.begin() + t.packetSize * 12, t.packetSize, 0xFF); }},
        {"without the encoder's settings", [](test::SXwmaTrack& t) { t.fmt[16] = 0; t.fmt.resize(18); }},
        {"packets of ones", [](test::SXwmaTrack& t) { std::fill(t.data.begin(), t.data.end(), 0xFF); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SXwmaTrack track = Tone();
        c.change(track);
        SOpened o(track.Bytes());
        ASSERT_EQ(o.result, S_OK);
        std::vector<int16_t> pcm;
        EXPECT_LT(Drain(*o.reader, 0, &pcm), 0);
    }
}

// No encoder makes WMA Pro packets, so these are WMA Pro headers over packets that are not WMA Pro, or with
// damaged codec settings: the decoder refuses them when the track is opened or the decode fails, and the
// track is never taken as played silence.
TEST(WmaStrReader, ADamagedWmaProTrackIsRefusedOrFailsNeverSilence) {
    struct Case {
        const char* what;
        std::function<void(test::SXwmaTrack&)> change;
    };
    const auto settings = [](test::SXwmaTrack& t, uint8_t fill) {
        t.fmt.resize(18);
        t.fmt.resize(36, fill);
        t.fmt[0] = 0x62;  // tag 0x162
        t.fmt[1] = 0x01;
        t.fmt[16] = 18;
        t.fmt[17] = 0;
    };
    const Case cases[] = {
        {"WMA Pro tag over WMA 2 packets", [](test::SXwmaTrack& t) { t.fmt[0] = 0x62; }},
        {"WMA Pro settings of zeros", [&](test::SXwmaTrack& t) { settings(t, 0x00); }},
        {"WMA Pro settings of ones", [&](test::SXwmaTrack& t) { settings(t, 0xFF); }},
        {"WMA Pro in 24 bits with the packets all ones",
         [](test::SXwmaTrack& t) {
             t.fmt[0] = 0x62;
             t.fmt[14] = 24;
             std::fill(t.data.begin(), t.data.end(), 0xFF);
         }},
    };
    uint32_t decoded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SXwmaTrack track = Tone();
        c.change(track);
        SOpened o(track.Bytes());
        if (o.result < 0)
            continue;  // refused when opened: the player's error state
        ++decoded;
        std::vector<int16_t> pcm;
        EXPECT_LT(Drain(*o.reader, 0, &pcm), 0) << "decoded " << pcm.size() << " samples";
    }
    // Refusals at open alone would leave the decoding of damaged packets unchecked.
    EXPECT_GT(decoded, 0u) << "every damaged track was refused when opened";
}

TEST(WmaStrReader, DecodedSamplesThatAreNoNumbersFailThePacket) {
    struct Case {
        float in;
        bool usable;
        int16_t out;
    };
    const Case cases[] = {
        {0.0f, true, 0},
        {0.5f, true, 16384},
        {-1.0f, true, -32768},
        {1.0f, true, 32767},
        {7.5f, true, 32767},
        {-7.5f, true, -32768},
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
        {-std::numeric_limits<float>::quiet_NaN(), false, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
        {-std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        int16_t out = 12345;
        EXPECT_EQ(CSonelWmaStrReader::ToPcm16(c.in, &out), c.usable) << c.in;
        if (c.usable) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

}  // namespace
}  // namespace sonel
