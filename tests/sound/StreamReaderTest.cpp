// Track readers on stream files held in memory: the header checks, the loop regions, the end of a track
// inside a stream set, and the PCM they give.
#include "sound/CSonelStrReader.h"
#include "sound/CSonelVorbisStrReader.h"

#include "tools/lib/OggVorbisWriter.h"
#include "tools/lib/TestTone.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace sonel {
namespace {

using namespace platform::audio;

// The lowest byte goes first, as RIFF wants it: 1200 is 0x4B0 and becomes B0 04 00 00.
void StreamPut32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}
void StreamPut16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// The size field gives the body without its padding. An odd body gets one zero byte so that the
// next chunk starts at an even offset: 3 bytes of body are written with size 3 and take 12 bytes
// in all. The id must have at least four characters.
void StreamChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    StreamPut32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

// The test tables fill this struct by position, so the order of the fields matters. Left at its
// defaults it describes a valid mono track without a loop.
struct SWav {
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 1000;
    std::vector<uint8_t> smpl;  // empty: none
    bool smplAfterData = false;
};

// Nine 32-bit fields make the 36 bytes of a chunk without loops, and a loop record adds 24. One
// record at most is written, whatever count the caller passes. The end is the last sample played,
// not the one after it.
std::vector<uint8_t> SamplerChunk(uint32_t loops, uint32_t start, uint32_t end) {
    std::vector<uint8_t> s;
    for (int i = 0; i < 7; ++i)
        StreamPut32(s, 0);
    StreamPut32(s, loops);
    StreamPut32(s, 0);  // sampler data
    if (loops > 0) {
        StreamPut32(s, 0);
        StreamPut32(s, 0);  // forward
        StreamPut32(s, start);
        StreamPut32(s, end);
        StreamPut32(s, 0);
        StreamPut32(s, 0);
    }
    return s;
}

// Samples count up (0, 1, 2, ...) so a test can see which frame it got.
std::vector<uint8_t> BuildWav(const SWav& w) {
    std::vector<uint8_t> fmt;
    StreamPut16(fmt, 1);
    StreamPut16(fmt, w.channels);
    StreamPut32(fmt, 48000);
    // With 0 bits per sample this becomes 0, which is how the header with a frame of no bytes is
    // made.
    const uint16_t align = uint16_t(w.channels * (w.bits / 8));
    StreamPut32(fmt, 48000u * align);
    StreamPut16(fmt, align);
    StreamPut16(fmt, w.bits);
    // The data is 16-bit whatever the header claims, and each channel of a frame holds the frame's
    // number. The readers of these values take them as signed, so they count up only as far as
    // 32767.
    std::vector<uint8_t> data;
    for (uint32_t f = 0; f < w.frames; ++f)
        for (uint16_t c = 0; c < w.channels; ++c)
            StreamPut16(data, uint16_t(f));
    // The form type is part of the body because the RIFF size counts it: the size is the length of
    // the file less 8.
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    StreamChunk(body, "fmt ", fmt);
    if (!w.smpl.empty() && !w.smplAfterData)
        StreamChunk(body, "smpl", w.smpl);
    StreamChunk(body, "data", data);
    if (!w.smpl.empty() && w.smplAfterData)
        StreamChunk(body, "smpl", w.smpl);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    StreamPut32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The reader is declared after the file and so is destroyed before it. The result starts as a
// failure, so a test that expects success also fails when opening stops early.
struct StreamSOpened {
    CSonelStrFile file;
    std::unique_ptr<CSonelStrReader> reader;
    HRESULT result = E_FAIL;
};

// The result goes through a parameter because the ASSERT macros need a function returning void.
// They leave only this function; the calling test goes on. An end of 0 sets no limit, and the
// track runs to the end of the file.
void OpenTrack(StreamSOpened& o, const std::vector<uint8_t>& bytes, uint64_t offset = 0, uint64_t end = 0) {
    ASSERT_EQ(o.file.OpenMemory(bytes.data(), uint32_t(bytes.size()), nullptr), 0);
    o.reader = CSonelStrReader::Create(&o.file, offset, end);
    // A reader is expected even for a track with a bad header. Create only chooses it, and the
    // refusal comes from Open.
    ASSERT_NE(o.reader, nullptr);
    o.result = o.reader->Open(&o.file, offset, end);
}

// Every frame value (first channel) the reader gives from sample 0 with the given loop passes.
std::vector<int16_t> DrainFirstChannel(CSonelStrReader& reader, int32_t passes, uint32_t capacity = 4096) {
    std::vector<int16_t> values;
    EXPECT_GE(reader.Prepare(0), 0);
    std::vector<uint8_t> buffer(capacity);
    // The bound keeps a reader that never reports its last fill from hanging the test.
    for (int guard = 0; guard < 10000; ++guard) {
        CSonelStrReader::SFill fill;
        // The number of passes goes in by address, so what one fill uses up is missing for the
        // next.
        EXPECT_GE(reader.Fill(buffer.data(), capacity, &passes, &fill), 0);
        // Stepping by whole frames and reading two bytes picks the first channel. The copy avoids
        // reading a 16-bit value through a byte pointer.
        for (uint32_t i = 0; i < fill.bytes; i += reader.FrameSize()) {
            int16_t v;
            std::memcpy(&v, buffer.data() + i, 2);
            values.push_back(v);
        }
        // Checked after the values are taken, because the last fill can still carry frames.
        if (fill.last)
            break;
    }
    return values;
}

TEST(WavStrReader, HeaderCasesOpenOrFailAsTheyShould) {
    struct Case {
        const char* what;
        SWav wav;
        HRESULT result;
        uint64_t samples, loopStart, loopLength;
    };
    // Loop ends are inclusive: 100 to 599 is 599 - 100 + 1 = 500 samples, and the track is cut to
    // 600. An end of 1000 is taken as 999, the last sample, which gives 900. A start of 1000 lies
    // past that sample and is refused.
    const Case cases[] = {
        {"plain mono", {}, S_OK, 1000, 0, 0},
        {"bits per sample 0 gives a frame of no bytes", {1, 0, 1000, {}, false}, E_UNEXPECTED, 0, 0, 0},
        {"a sampler chunk without loops (36 bytes) is accepted", {1, 16, 1000, SamplerChunk(0, 0, 0), false}, S_OK, 1000, 0, 0},
        {"a loop ends the track after its end", {1, 16, 1000, SamplerChunk(1, 100, 599), false}, S_OK, 600, 100, 500},
        {"a loop end equal to the sample count is the last sample", {1, 16, 1000, SamplerChunk(1, 100, 1000), false}, S_OK, 1000, 100, 900},
        {"a loop start past the data is refused", {1, 16, 1000, SamplerChunk(1, 1000, 1000), false}, E_UNEXPECTED, 0, 0, 0},
        {"a sampler chunk after the data is not read", {1, 16, 1000, SamplerChunk(1, 100, 599), true}, S_OK, 1000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = BuildWav(c.wav);
        StreamSOpened o;
        OpenTrack(o, bytes);
        EXPECT_EQ(o.result, c.result);
        // After a refusal the counts are not looked at; the zeros in those rows are only fillers.
        if (c.result == S_OK) {
            EXPECT_EQ(o.reader->SampleCount(), c.samples);
            EXPECT_EQ(o.reader->LoopStart(), c.loopStart);
            EXPECT_EQ(o.reader->LoopLength(), c.loopLength);
        }
    }
}

TEST(WavStrReader, ALoopPlaysItsPassesAndNothingAfterItsEnd) {
    SWav wav;
    wav.frames = 100;
    wav.smpl = SamplerChunk(1, 20, 49);
    const std::vector<uint8_t> bytes = BuildWav(wav);
    StreamSOpened o;
    OpenTrack(o, bytes);
    ASSERT_EQ(o.result, S_OK);
    // 0..49, then twice more 20..49 (two further passes), then the end: frames past 49 never play.
    std::vector<int16_t> expected;
    for (int v = 0; v < 50; ++v)
        expected.push_back(int16_t(v));
    for (int pass = 0; pass < 2; ++pass)
        for (int v = 20; v < 50; ++v)
            expected.push_back(int16_t(v));
    // 64 bytes hold 32 mono frames, fewer than the 50 up to the loop end, so the jumps back fall
    // inside fills and not at their edges. The expected total is 50 + 2 * 30 = 110 values.
    EXPECT_EQ(DrainFirstChannel(*o.reader, 2, 64), expected);
}

TEST(StrReader, AShortTrackAtTheEndOfAFileIsProbedFromWhatIsThere) {
    SWav wav;
    wav.frames = 20;  // 84 bytes in all, fewer than the 256 a probe would like
    const std::vector<uint8_t> track = BuildWav(wav);
    // The 300 bytes in front put the track at an offset other than 0. From there only its own 84
    // bytes are left in the file.
    std::vector<uint8_t> file(300, 0);
    const uint64_t offset = file.size();
    file.insert(file.end(), track.begin(), track.end());
    StreamSOpened o;
    OpenTrack(o, file, offset);
    EXPECT_EQ(o.result, S_OK);
    EXPECT_EQ(o.reader->SampleCount(), 20u);
}

std::vector<uint8_t> Ogg(uint32_t frames, const std::vector<std::string>& comments, double frequency = 440.0) {
    return kvtools::EncodeOggVorbis(kvtools::SineTone(48000, 1, frames, frequency, 0.5), 48000, 1, comments);
}

TEST(VorbisStrReader, TheLoopCommentGivesALoopToTheEndOrNone) {
    struct Case {
        const char* what;
        std::vector<std::string> comments;
        uint64_t loopStart, loopLength;
    };
    // A loop runs from its start to the end of the track, so its length is 48000 less the start,
    // and 0 means no loop. The number too large to hold still converts, to a start past the end.
    // It therefore wins over the LOOP=2400 after it and leaves the track without a loop.
    const Case cases[] = {
        {"no comment", {}, 0, 0},
        {"loop from 4800", {"TITLE=x", "LOOP=4800"}, 4800, 48000 - 4800},
        {"a start past the end plays once", {"LOOP=96000"}, 0, 0},
        {"a start equal to the length plays once", {"LOOP=48000"}, 0, 0},
        {"a negative start is not a loop", {"LOOP=-1"}, 0, 0},
        {"a start beyond 32 bits is not a loop", {"LOOP=4294967296"}, 0, 0},
        {"white space and a plus sign before the digits", {"LOOP= \t+4800"}, 4800, 48000 - 4800},
        {"what follows the digits is ignored", {"LOOP=4800 samples"}, 4800, 48000 - 4800},
        {"a comment without digits is passed over", {"LOOP=x", "LOOP=", "LOOP=2400"}, 2400, 48000 - 2400},
        {"the first comment that converts wins", {"LOOP=99999999999999999999", "LOOP=2400"}, 0, 0},
        {"minus zero loops from the start", {"LOOP=-0"}, 0, 48000},
        {"the name is matched exactly", {"loop=4800", "LOOP =4800", " LOOP=4800"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = Ogg(48000, c.comments);
        StreamSOpened o;
        OpenTrack(o, bytes);
        ASSERT_EQ(o.result, S_OK);
        EXPECT_EQ(o.reader->SampleCount(), 48000u);
        EXPECT_EQ(o.reader->LoopStart(), c.loopStart);
        EXPECT_EQ(o.reader->LoopLength(), c.loopLength);
    }
}

TEST(VorbisStrReader, TheLoopCommentIsReadAsAnUnsignedConversion) {
    struct Case {
        const char* comment;
        bool converts;
        uint64_t start;
    };
    // The conversion works like strtoul with 32 bits. A minus sign wraps the value around, so
    // -4294967295 becomes 4294967296 - 4294967295 = 1. A number too large in either direction
    // gives the highest value, and without a digit nothing converts.
    const Case cases[] = {
        {"LOOP=44100", true, 44100},
        {"LOOP=\n\v\f\r 7", true, 7},
        {"LOOP=+7", true, 7},
        {"LOOP=-1", true, 0xFFFFFFFFu},
        {"LOOP=-4294967295", true, 1},
        {"LOOP=4294967295", true, 0xFFFFFFFFu},
        {"LOOP=4294967296", true, 0xFFFFFFFFu},
        {"LOOP=18446744073709551617", true, 0xFFFFFFFFu},
        {"LOOP=-99999999999999999999999", true, 0xFFFFFFFFu},
        {"LOOP=12x3", true, 12},
        {"LOOP=007", true, 7},
        {"LOOP=", false, 0},
        {"LOOP= ", false, 0},
        {"LOOP=+", false, 0},
        {"LOOP=+-1", false, 0},
        {"LOOP=x1", false, 0},
        {"LOOP", false, 0},
        {"LOOPSTART=1", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a call that reports success without storing a start is caught.
        uint64_t start = 12345;
        EXPECT_EQ(CSonelVorbisStrReader::ParseLoopComment(c.comment, &start), c.converts) << c.comment;
        if (c.converts) {
            EXPECT_EQ(start, c.start) << c.comment;
        }
    }
}

TEST(VorbisStrReader, APlainTrackInASetEndsWhereTheNextTrackBegins) {
    const std::vector<uint8_t> first = Ogg(24000, {});
    const std::vector<uint8_t> second = Ogg(48000, {}, 880.0);
    // Ogg streams placed one after the other form a valid chained stream. Only the end offset
    // passed to the reader tells it that the second track is not part of the first.
    std::vector<uint8_t> set = first;
    set.insert(set.end(), second.begin(), second.end());
    StreamSOpened o;
    OpenTrack(o, set, 0, first.size());
    ASSERT_EQ(o.result, S_OK);
    EXPECT_EQ(o.reader->SampleCount(), 24000u);
    // The count from the header and the frames really decoded are checked separately: a reader
    // could report the right length and still run on into the next track.
    EXPECT_EQ(DrainFirstChannel(*o.reader, 0).size(), 24000u);
}

TEST(VorbisStrReader, AScrambledTrackDecodesOnlyWithItsFirstBytesDescrambled) {
    std::vector<uint8_t> ogg = Ogg(4800, {});
    std::vector<uint8_t> track{'P', 'O', 'V', 'S'};
    StreamPut32(track, uint32_t(ogg.size()));
    StreamPut32(track, 1200);  // loop start
    StreamPut32(track, 0);
    StreamPut32(track, 0x10);  // Vorbis order, loops
    // The five fields above take 20 bytes; zeros fill the header up to 32, where the Ogg data
    // begins.
    track.resize(32, 0);
    // Each of the first 256 bytes is combined with its own index by XOR, and the rest stay as they
    // are. XOR undoes itself, so the reader gets the original back with the same step. The index
    // counts from the start of the Ogg data, not of the header.
    for (size_t i = 0; i < ogg.size(); ++i)
        track.push_back(i < 256 ? uint8_t(ogg[i] ^ uint8_t(i)) : ogg[i]);
    StreamSOpened o;
    OpenTrack(o, track);
    ASSERT_EQ(o.result, S_OK);
    EXPECT_EQ(o.reader->SampleCount(), 4800u);
    EXPECT_EQ(o.reader->LoopStart(), 1200u);
    // The loop runs to the end of the track: 4800 - 1200 = 3600.
    EXPECT_EQ(o.reader->LoopLength(), 3600u);
}

}  // namespace
}  // namespace sonel
