/*
 * Content handed to the archive writer is checked at byte level, first as one compressed entry and
 * then as the index and data built from several entries. Numbers are read back with U32 at fixed
 * offsets, so these tests pin down the layout itself. The last test covers the limits on index,
 * size and block count.
 */
#include "tools/lib/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

using kvtools::ArchiveWriter;
using Bytes = std::vector<uint8_t>;

// Reads four bytes, lowest first, whatever the host's byte order. The caller must keep at + 3
// inside the vector, as nothing is checked here. The casts come before the shifts because a byte
// promoted to int could overflow when shifted by 24.
uint32_t U32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(ArchiveWriterTest, CompressedEntryLayout) {
    // Block 0 compresses, block 1 is noise (stored raw), block 2 is the short last block.
    Bytes content(2 * 1024 + 100, 'a');
    // The fixed seed gives the same noise on every run, so block 1 cannot shrink by chance.
    std::mt19937 generator(5);
    for (size_t i = 1024; i < 2048; ++i)
        content[i] = static_cast<uint8_t>(generator());
    const Bytes entry = ArchiveWriter::CompressEntry(content, 1024);

    EXPECT_EQ(U32(entry, 0), 1024u);
    EXPECT_EQ(U32(entry, 4), 3u);
    EXPECT_EQ(U32(entry, 8), content.size());
    // One stored size per block follows the three header words. A size equal to the block size
    // marks a raw block, as with the 1024 of block 1.
    const uint32_t stored[3] = {U32(entry, 12), U32(entry, 16), U32(entry, 20)};
    EXPECT_LT(stored[0], 1024u);
    EXPECT_EQ(stored[1], 1024u);
    EXPECT_LT(stored[2], 100u);
    EXPECT_EQ(entry.size() % 128, 0u);

    // The blocks start on 128-byte boundaries after the header; a zlib block is its length then a stream.
    size_t at = 128;
    const uint32_t length = U32(entry, at);
    EXPECT_EQ(length + 4, stored[0]);
    Bytes inflated(1024);
    // uncompress reads this as the room available and overwrites it with the size produced.
    uLongf inflatedSize = 1024;
    ASSERT_EQ(uncompress(inflated.data(), &inflatedSize, &entry[at + 4], length), Z_OK);
    EXPECT_EQ(inflatedSize, 1024u);
    EXPECT_TRUE(std::equal(inflated.begin(), inflated.end(), content.begin()));
    // Rounds up to the next multiple of 128: a stored size of 20 would move on by 128, and 130 by
    // 256.
    at += (stored[0] + 127) / 128 * 128;
    EXPECT_TRUE(std::equal(content.begin() + 1024, content.begin() + 2048, entry.begin() + static_cast<ptrdiff_t>(at)));
}

TEST(ArchiveWriterTest, IndexAndDataAgree) {
    ArchiveWriter writer;
    const Bytes stored(300, 7);
    writer.AddStored(10, stored);
    writer.AddCompressed(65474, Bytes(5000, 1), 4096);
    const Bytes index = writer.BuildIndex();
    ASSERT_EQ(index.size(), 65475u * 32u);

    const size_t e10 = 10 * 32;
    EXPECT_EQ(U32(index, e10), 0u);         // offset
    EXPECT_EQ(U32(index, e10 + 8), 300u);   // size
    EXPECT_EQ(U32(index, e10 + 16), 300u);  // stored size
    EXPECT_EQ(U32(index, e10 + 24), 0u);    // not compressed
    const size_t last = 65474 * 32;
    // The first entry's 300 bytes need three units of 128, so the second starts at 384.
    EXPECT_EQ(U32(index, last), 384u);      // the next 128-byte boundary
    EXPECT_EQ(U32(index, last + 8), 5000u);
    EXPECT_EQ(U32(index, last + 24), 1u);
    EXPECT_EQ(U32(writer.GetData(), 384 + 8), 5000u);
    EXPECT_EQ(U32(index, 32 + 8), 0u);  // unused entries are absent
}

TEST(ArchiveWriterTest, RefusesWhatTheReaderCannotRead) {
    ArchiveWriter writer;
    const Bytes some(10, 1);
    writer.AddStored(1, some);
    EXPECT_THROW(writer.AddStored(1, some), std::invalid_argument);           // twice
    EXPECT_THROW(writer.AddStored(65475, some), std::invalid_argument);       // outside
    EXPECT_THROW(writer.AddStored(2, Bytes()), std::invalid_argument);        // size 0 means absent
    EXPECT_THROW(writer.AddCompressed(3, some, 0), std::invalid_argument);
    EXPECT_THROW(writer.AddCompressed(3, some, 1048577), std::invalid_argument);
    // With 12 header bytes and 4 per block, 509 blocks fill exactly 2048 bytes and 510 would need
    // 2052. The accepted call below also shows that the refused ones left index 3 free.
    EXPECT_THROW(writer.AddCompressed(3, Bytes(510 * 16), 16), std::invalid_argument);  // 510 blocks
    EXPECT_NO_THROW(writer.AddCompressed(3, Bytes(509 * 16), 16));
}

}  // namespace
