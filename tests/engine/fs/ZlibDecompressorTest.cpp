/*
 * Feeds zlib blocks, each a four-byte length with the low byte first and then that many compressed
 * bytes, from in-memory streams to the decompressor. The tests compare the bytes written, the size
 * reported and the amount taken from the stream, for good blocks as well as broken ones. Decoder
 * bundles a decompressor with a work area of the size it asks for and an output buffer with a
 * guarded tail. The last test ties the same samples to the files in the fuzz corpus directory.
 */
#include "engine/fs/CByteArrayInputStream.h"
#include "engine/fs/CZlibDecompressor.h"
#include "engine/fs/ZlibBlockSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using kvtest::SAMPLE_BLOCK_CAPACITY;

// Bytes beyond the allowed output must still hold this value after a call, so a stray write of any
// other value shows up.
constexpr uint8_t GUARD = 0xA5;

// Decodes blocks one after another; the output buffer carries guard bytes behind the capacity.
struct Decoder {
    // Must stay declared before workArea: members are initialised in declaration order, and
    // workArea asks this object for its size.
    plume::CZlibDecompressor decompressor{SAMPLE_BLOCK_CAPACITY};
    std::vector<uint8_t> workArea = std::vector<uint8_t>(decompressor.GetWorkAreaSize());
    std::vector<uint8_t> out = std::vector<uint8_t>(SAMPLE_BLOCK_CAPACITY + 64, GUARD);

    // On entry to Decompress *produced holds the capacity, and afterwards the number of bytes
    // written. A capacity below the default widens the guarded range, so it needs a Decoder whose
    // output buffer has not been filled past that point by an earlier block.
    bool Block(plume::IInputStream* stream, uint32_t* produced, uint32_t* consumed, uint32_t capacity = SAMPLE_BLOCK_CAPACITY) {
        *produced = capacity;
        const bool ok = decompressor.Decompress(out.data(), produced, stream, consumed, workArea.data(),
                                                static_cast<uint32_t>(workArea.size()));
        // Starts at the capacity passed in, not at the buffer's normal size: with 2999, byte 2999
        // is already a guard.
        for (size_t i = capacity; i < out.size(); ++i)
            EXPECT_EQ(out[i], GUARD) << "written past the capacity";
        return ok;
    }
};

TEST(ZlibDecompressor, WorkAreaIsCapacityTimesOnePointTwoPlusTenKilobytes) {
    // 65536 * 1.2 is 78643.2, plus 10240 gives 88883.2, and the fraction is dropped.
    EXPECT_EQ(plume::CZlibDecompressor(65536).GetWorkAreaSize(), 88883u);
    EXPECT_EQ(plume::CZlibDecompressor(0).GetWorkAreaSize(), 10240u);
}

TEST(ZlibDecompressor, SamplesDecodeToTheirOriginalBytes) {
    for (const kvtest::ZlibSample& sample : kvtest::ZlibSamples()) {
        SCOPED_TRACE(sample.name);
        Decoder decoder;
        plume::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(sample.blocks.data(), 0, static_cast<uint32_t>(sample.blocks.size())));
        std::vector<uint8_t> decoded;
        uint32_t total = 0;
        // A sample may hold several blocks, so decoding goes on until the stream is used up. The
        // ASSERT on each block leaves the test at the first refusal, which keeps a block that
        // makes no progress from looping forever.
        while (stream.GetPosition() < stream.GetSize()) {
            uint32_t produced = 0, consumed = 0;
            ASSERT_TRUE(decoder.Block(&stream, &produced, &consumed));
            decoded.insert(decoded.end(), decoder.out.begin(), decoder.out.begin() + produced);
            total += consumed;
        }
        // The consumed counts include the length prefixes, so together they equal the whole input.
        EXPECT_EQ(total, sample.blocks.size());
        EXPECT_EQ(decoded, sample.original);
    }
}

TEST(ZlibDecompressor, EmptyBlockSucceedsWithNothing) {
    Decoder decoder;
    // A length of zero with no body after it: only the four prefix bytes are consumed, and success
    // with no output is the expected result.
    const uint8_t block[4] = {0, 0, 0, 0};
    plume::CByteArrayInputStream stream;
    stream.Open(block, 0, 4);
    uint32_t produced = 0, consumed = 0;
    EXPECT_TRUE(decoder.Block(&stream, &produced, &consumed));
    EXPECT_EQ(produced, 0u);
    EXPECT_EQ(consumed, 4u);
}

TEST(ZlibDecompressor, BadBlocksAreRefusedWithoutOverrun) {
    const std::vector<uint8_t> good = kvtest::MakeZlibBlock(kvtest::SampleText(3000));
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        uint32_t capacity;
        // Bytes expected to be taken from the stream even though the block is refused.
        uint32_t consumed;
    };
    std::vector<Case> cases;
    cases.push_back({"length cut short", {good.begin(), good.begin() + 3}, SAMPLE_BLOCK_CAPACITY, 3});
    cases.push_back({"body cut short", {good.begin(), good.end() - 5}, SAMPLE_BLOCK_CAPACITY,
                     static_cast<uint32_t>(good.size() - 5)});
    std::vector<uint8_t> damaged = good;
    // The prefix is intact, so the whole body is read before decoding fails; consumed is therefore
    // the full block.
    damaged[good.size() / 2] ^= 0x55;
    cases.push_back({"damaged stream", damaged, SAMPLE_BLOCK_CAPACITY, static_cast<uint32_t>(good.size())});
    std::vector<uint8_t> badChecksum = good;
    // A zlib stream ends with its Adler-32 checksum, so flipping a bit in the last byte leaves the
    // compressed data itself intact.
    badChecksum.back() ^= 1;
    cases.push_back({"bad checksum", badChecksum, SAMPLE_BLOCK_CAPACITY, static_cast<uint32_t>(good.size())});
    // One byte less than the 3000 the text needs.
    cases.push_back({"output beyond the capacity", good, 2999, static_cast<uint32_t>(good.size())});
    std::vector<uint8_t> huge = good;
    // Only the prefix is consumed here, because the length is rejected before any of the body is
    // read.
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;  // a length larger than any work area
    cases.push_back({"length beyond the work area", huge, SAMPLE_BLOCK_CAPACITY, 4});
    std::vector<uint8_t> past = good;
    past[0] = static_cast<uint8_t>(past[0] + 40);  // longer than the bytes that follow
    cases.push_back({"length beyond the data", past, SAMPLE_BLOCK_CAPACITY, static_cast<uint32_t>(good.size())});
    // The prefix announces eight bytes and eight follow, so the length is right, but 1, 2 is not a
    // valid zlib header.
    cases.push_back({"not zlib at all", {8, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, SAMPLE_BLOCK_CAPACITY, 12});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoder decoder;
        plume::CByteArrayInputStream stream;
        stream.Open(c.bytes.data(), 0, static_cast<uint32_t>(c.bytes.size()));
        // Block replaces the 123 with the capacity before decoding, so the zero expected below has
        // to be written by Decompress.
        uint32_t produced = 123, consumed = 0;
        EXPECT_FALSE(decoder.Block(&stream, &produced, &consumed, c.capacity));
        EXPECT_EQ(produced, 0u);
        EXPECT_EQ(consumed, c.consumed);
    }
}

TEST(ZlibDecompressor, MissingWorkAreaRefusesEveryNonEmptyBlock) {
    plume::CZlibDecompressor decompressor(SAMPLE_BLOCK_CAPACITY);
    const std::vector<uint8_t> good = kvtest::MakeZlibBlock(kvtest::SampleText(100));
    plume::CByteArrayInputStream stream;
    stream.Open(good.data(), 0, static_cast<uint32_t>(good.size()));
    std::vector<uint8_t> out(SAMPLE_BLOCK_CAPACITY);
    uint32_t produced = SAMPLE_BLOCK_CAPACITY, consumed = 0;
    // The size of 1000 does not make up for the null pointer.
    EXPECT_FALSE(decompressor.Decompress(out.data(), &produced, &stream, &consumed, nullptr, 1000));
    // A work area that holds the compressed bytes but not zlib's state also fails cleanly.
    std::vector<uint8_t> small(good.size() + 16);
    // Opened again to start from the first byte, whatever the refused call has already read.
    stream.Open(good.data(), 0, static_cast<uint32_t>(good.size()));
    produced = SAMPLE_BLOCK_CAPACITY;
    EXPECT_FALSE(decompressor.Decompress(out.data(), &produced, &stream, &consumed, small.data(),
                                         static_cast<uint32_t>(small.size())));
    EXPECT_EQ(produced, 0u);
}

TEST(ZlibDecompressor, SkipBlocksCountsWholeBlocks) {
    const std::vector<uint8_t> a = kvtest::MakeZlibBlock(kvtest::SampleText(500));
    const std::vector<uint8_t> b = kvtest::MakeZlibBlock(kvtest::PatternBytes(700));
    std::vector<uint8_t> three = a;
    three.insert(three.end(), b.begin(), b.end());
    three.insert(three.end(), a.begin(), a.end());
    std::vector<uint8_t> cut = three;
    // Ten bytes of the third block remain: its four-byte prefix and six bytes of body.
    cut.resize(a.size() + b.size() + 10);  // the third block comes up short
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        int32_t count;
        int32_t result;
        uint32_t consumed;
    };
    // The result is the number of blocks skipped when the count is reached, -1 when the stream
    // ends after a whole block but too early, and -2 when a body is incomplete. A stream that is
    // empty from the start gives 0.
    const Case cases[] = {
        {"three whole blocks", three, 3, 3, static_cast<uint32_t>(three.size())},
        {"two of three", three, 2, 2, static_cast<uint32_t>(a.size() + b.size())},
        {"one block then the end", a, 3, -1, static_cast<uint32_t>(a.size())},
        {"a body cut short", cut, 3, -2, static_cast<uint32_t>(cut.size())},
        {"nothing at all", {}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plume::CZlibDecompressor decompressor(SAMPLE_BLOCK_CAPACITY);
        plume::CByteArrayInputStream stream;
        stream.Open(c.bytes.data(), 0, static_cast<uint32_t>(c.bytes.size()));
        // Not zero, so the empty case proves that SkipBlocks sets the value itself.
        uint32_t consumed = 99;
        EXPECT_EQ(decompressor.SkipBlocks(c.count, &stream, &consumed), c.result);
        EXPECT_EQ(consumed, c.consumed);
    }
}

// The fuzz target's seed corpus is these samples. Set KV_WRITE_FUZZ_CORPUS=1 to (re)write the files;
// otherwise the committed files must match what the samples are now.
TEST(ZlibDecompressor, FuzzCorpusHoldsTheSamples) {
    const std::filesystem::path corpus =
        std::filesystem::path(KV_SOURCE_DIR) / "fuzz" / "zlib_block" / "corpus";
    const char* write = std::getenv("KV_WRITE_FUZZ_CORPUS");
    for (const kvtest::ZlibSample& sample : kvtest::ZlibSamples()) {
        const std::filesystem::path file = corpus / sample.name;
        if (write != nullptr && std::string(write) == "1") {
            std::filesystem::create_directories(corpus);
            // The temporary stream closes at the end of this statement, so the data is in the file
            // before it is read back below.
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(sample.blocks.data()), static_cast<std::streamsize>(sample.blocks.size()));
        }
        ASSERT_TRUE(std::filesystem::exists(corpus)) << corpus;
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, sample.blocks) << file;
    }
}

}  // namespace
