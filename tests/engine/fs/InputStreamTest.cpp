/*
 * Checks that input streams report how many bytes they delivered and stop at their end without an
 * error, first for a stream over memory, then for one that supplies nothing but ReadByte.
 */
#include "engine/fs/CByteArrayInputStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ByteArrayInputStream, StopsAtTheEndOfItsBytes) {
    // The 99 lies just past the ten bytes given to Open and must not be reached.
    const std::vector<uint8_t> bytes = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 99};
    plume::CByteArrayInputStream stream;
    EXPECT_FALSE(stream.Open(nullptr, 0, 10));
    ASSERT_TRUE(stream.Open(bytes.data(), 0, 10));
    EXPECT_EQ(stream.Skip(15), 10u);
    uint8_t byte = 0;
    EXPECT_EQ(stream.ReadByte(&byte), 0);

    ASSERT_TRUE(stream.Open(bytes.data(), 2, 5));  // bytes 12..16
    std::vector<uint8_t> out(8, 0);
    EXPECT_EQ(stream.Read(out.data(), 1, 3), 3u);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 12, 13, 14, 0, 0, 0, 0}));
    EXPECT_EQ(stream.Read(out.data(), 0, 8), 2u);  // only two left
    // A position past the end is pulled back to the size, here 5.
    stream.SetPosition(100);
    EXPECT_EQ(stream.GetPosition(), 5u);
    stream.SetPosition(4);
    EXPECT_EQ(stream.ReadByte(&byte), 1);
    EXPECT_EQ(byte, 16);
    stream.Close();
    EXPECT_EQ(stream.ReadByte(&byte), 0);
    EXPECT_EQ(stream.GetSize(), 0u);
}

// A stream that only knows ReadByte uses the interface's Skip and Read, which count what they obtained.
class CountingStream : public plume::IInputStream {
public:
    explicit CountingStream(uint32_t size) : m_size(size) {}
    int32_t ReadByte(uint8_t* out) override {
        if (m_next >= m_size)
            return 0;
        *out = static_cast<uint8_t>(m_next++);
        return 1;
    }

private:
    uint32_t m_size;
    uint32_t m_next = 0;
};

TEST(InputStream, SkipAndReadFallBackToReadByte) {
    CountingStream stream(6);
    EXPECT_EQ(stream.Skip(2), 2u);
    uint8_t out[8] = {};
    // Skip used up 0 and 1, so four of the eight bytes asked for remain and land in out[2] to
    // out[5].
    EXPECT_EQ(stream.Read(out, 2, 8), 4u);
    EXPECT_EQ(out[2], 2);
    EXPECT_EQ(out[5], 5);
    EXPECT_EQ(stream.Skip(3), 0u);
    EXPECT_EQ(stream.Close(), 0);
}

}  // namespace
