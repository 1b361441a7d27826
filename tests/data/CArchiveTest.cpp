/*
 * Runs one record through an archive over a plain byte buffer and checks the exact bytes, the
 * position and the refusals. The same Serialize method both writes and reads, because the mode
 * given to Open sets the direction and the byte order. The archive holds the position and a
 * failure flag, so each pass begins with Open and the transfers must follow the same field order
 * both ways. Further tests cover running out of room and opening with bad arguments.
 */
#include "data/CArchive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A record with fields of every width and a byte array, serialised field by field.
struct Sample {
    uint8_t byte = 0;
    uint16_t word = 0;
    uint32_t dword = 0;
    uint64_t qword = 0;
    int32_t negative = 0;
    char text[5] = {};

    // The order of the transfers is the stored layout, so moving a field breaks the expected bytes
    // below. The && chain stops at the first transfer that fails.
    bool Serialize(CArchive& archive) {
        return archive.TransferValue(byte) && archive.TransferValue(word) && archive.TransferValue(dword) &&
               archive.TransferValue(qword) && archive.TransferValue(negative) && archive.TransferBytes(text, 5);
    }
    // Compares field by field, since padding between the fields has no defined value; the five
    // text bytes include the terminator.
    bool operator==(const Sample& other) const {
        return byte == other.byte && word == other.word && dword == other.dword && qword == other.qword &&
               negative == other.negative && std::memcmp(text, other.text, 5) == 0;
    }
};
// The sum of the field widths, 24, not sizeof(Sample), which may also count padding that is never
// stored.
constexpr uint32_t SAMPLE_BYTES = 1 + 2 + 4 + 8 + 4 + 5;

Sample MakeSample() {
    Sample s;
    s.byte = 0xA1;
    s.word = 0x1234;
    s.dword = 0x89ABCDEF;
    s.qword = 0x0102030405060708ull;
    // As 32 bits this is 0xFFFFFFFE, so its single differing byte shows the order: FE comes first
    // in the native store and last in the reversed one.
    s.negative = -2;
    std::memcpy(s.text, "abcd", 5);
    return s;
}

TEST(CArchiveTest, RoundTripsInBothByteOrders) {
    const struct {
        int32_t store, load;
        std::array<uint8_t, SAMPLE_BYTES> bytes;
    } cases[] = {
        {CArchive::MODE_STORE, CArchive::MODE_LOAD,
         {0xA1, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 8, 7, 6, 5, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 'd', 0}},
        {CArchive::MODE_STORE_REVERSED, CArchive::MODE_LOAD_REVERSED,
         {0xA1, 0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0xFE, 'a', 'b', 'c', 'd', 0}},
    };
    for (const auto& c : cases) {
        // Three bytes more than the record needs, filled with 0xCC, so that a zero after the
        // record can only come from the store.
        std::vector<uint8_t> buffer(SAMPLE_BYTES + 3, 0xCC);
        Sample original = MakeSample();
        CArchive archive;
        ASSERT_TRUE(archive.Open(c.store, static_cast<uint32_t>(buffer.size()), buffer.data()));
        EXPECT_FALSE(archive.IsLoading());
        ASSERT_TRUE(original.Serialize(archive));
        EXPECT_EQ(archive.GetPosition(), SAMPLE_BYTES);
        archive.Close();
        // Multi-byte fields swap, byte arrays keep their order, and the store zero-filled the tail.
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), buffer.begin())) << "mode " << c.store;
        EXPECT_EQ(buffer[SAMPLE_BYTES], 0);

        Sample loaded;
        ASSERT_TRUE(archive.Open(c.load, static_cast<uint32_t>(buffer.size()), buffer.data()));
        EXPECT_TRUE(archive.IsLoading());
        ASSERT_TRUE(loaded.Serialize(archive));
        EXPECT_TRUE(loaded == original) << "mode " << c.load;
    }
}

TEST(CArchiveTest, ReversedStoreLoadsAsSwappedInNativeOrder) {
    std::array<uint8_t, 4> buffer{};
    // The reversed store writes 11 22 33 44, and the native load takes the first byte as the
    // lowest, which gives 0x44332211.
    uint32_t value = 0x11223344;
    CArchive archive;
    ASSERT_TRUE(archive.Open(CArchive::MODE_STORE_REVERSED, 4, buffer.data()));
    ASSERT_TRUE(archive.TransferValue(value));
    // Opening again without Close starts over at the first byte of the buffer.
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD, 4, buffer.data()));
    uint32_t loaded = 0;
    ASSERT_TRUE(archive.TransferValue(loaded));
    EXPECT_EQ(loaded, 0x44332211u);
}

TEST(CArchiveTest, NeverMovesPastTheEnd) {
    std::array<uint8_t, 8> buffer{};
    buffer.fill(0x5A);
    CArchive archive;
    // The limit is the size passed here, 6, not the 8 bytes of the array.
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD, 6, buffer.data()));
    uint32_t a = 0;
    uint32_t b = 0xDEAD;
    EXPECT_TRUE(archive.TransferValue(a));
    EXPECT_FALSE(archive.TransferValue(b));  // only 2 bytes left
    EXPECT_EQ(b, 0xDEADu);
    EXPECT_TRUE(archive.HasFailed());
    // One byte would still fit into the two that are left, so this refusal comes from the earlier
    // failure and not from the size. The position stays at 4, where the last good transfer ended.
    uint8_t c = 0;
    EXPECT_FALSE(archive.TransferValue(c));  // stays failed
    EXPECT_FALSE(archive.TransferBytes(&c, 1));
    EXPECT_EQ(archive.GetPosition(), 4u);

    ASSERT_TRUE(archive.Open(CArchive::MODE_STORE, 3, buffer.data()));
    char text[4] = "xyz";
    // Four bytes do not fit into three; byte 3 lies outside the given size and must keep its 0x5A.
    EXPECT_FALSE(archive.TransferBytes(text, 4));
    EXPECT_EQ(buffer[3], 0x5A);  // nothing written past the size
}

TEST(CArchiveTest, OpenNeedsABufferAndAWorkingMode) {
    CArchive archive;
    std::array<uint8_t, 4> buffer{};
    EXPECT_FALSE(archive.Open(CArchive::MODE_STORE, 4, nullptr));
    // A refused Open leaves the archive idle, and an idle archive refuses every transfer tried
    // here.
    EXPECT_EQ(archive.GetMode(), CArchive::MODE_IDLE);
    EXPECT_FALSE(archive.Open(CArchive::MODE_IDLE, 4, buffer.data()));
    uint8_t value = 1;
    EXPECT_FALSE(archive.TransferValue(value));
    ASSERT_TRUE(archive.Open(CArchive::MODE_LOAD, 4, buffer.data()));
    archive.Close();
    EXPECT_EQ(archive.GetMode(), CArchive::MODE_IDLE);
    EXPECT_FALSE(archive.IsLoading());
}

}  // namespace
