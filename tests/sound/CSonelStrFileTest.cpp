/*
 * Runs one reader class over its two sources, a memory block supplied by the caller and a file on
 * disk. The memory test takes a single object from closed to open and back to closed, with range
 * checks in between. The disk test compares reads with known content, first on one thread and then
 * on four, while a derived class counts the owner hooks around them. Both use a byte pattern tied
 * to position, so that reading from a wrong offset shows up.
 */
#include "sound/CSonelStrFile.h"

#include "platform/files/Drives.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <thread>
#include <vector>

namespace sonel {
namespace {

// Byte i holds (i + 1) mod 256, so offset 84 gives 85 and offset 255 gives 0. The pattern repeats
// every 256 bytes; a read misplaced by a multiple of 256 would still compare equal.
std::vector<uint8_t> Bytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), uint8_t{1});
    return bytes;
}

TEST(StreamFile, MemoryReadsStayInsideTheBlock) {
    const std::vector<uint8_t> block = Bytes(100);
    CSonelStrFile file;
    // Starts nonzero so that finding 0 after the first Read proves the call wrote it.
    uint32_t error = 77;
    uint8_t out[16] = {};
    EXPECT_EQ(file.Read(out, 4, 0, &error), STRFILE_NOT_OPEN);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(file.OpenMemory(nullptr, 10, &error), STRFILE_BAD_ARGUMENT);
    ASSERT_EQ(file.OpenMemory(block.data(), 100, &error), STRFILE_OK);
    EXPECT_EQ(file.OpenMemory(block.data(), 100, &error), STRFILE_ALREADY_OPEN);
    EXPECT_EQ(file.GetDeviceType(), uint32_t{STRFILE_DEVICE_MEMORY});
    EXPECT_TRUE(file.IsMemory());
    EXPECT_EQ(file.GetSize(), 100u);

    struct Case {
        uint32_t size;
        uint64_t offset;
        int32_t expected;
    };
    // The block has 100 bytes: 84 + 16 = 100 fits, 85 + 16 = 101 does not. In the last row 2^64 -
    // 2 plus 4 wraps to 2, which a check on the plain sum would let through.
    const Case cases[] = {
        {16, 84, STRFILE_OK},                  // ends exactly at the size
        {16, 85, STRFILE_BAD_ARGUMENT},        // one byte more
        {0, 500, STRFILE_OK},                  // nothing to read
        {1, 100, STRFILE_BAD_ARGUMENT},
        {4, ~uint64_t{0} - 1, STRFILE_BAD_ARGUMENT},  // an offset whose end wraps around
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.Read(out, c.size, c.offset, &error), c.expected) << c.size << " at " << c.offset;
    ASSERT_EQ(file.Read(out, 16, 84, nullptr), STRFILE_OK);
    EXPECT_EQ(out[0], 85);
    EXPECT_EQ(out[15], 100);
    EXPECT_EQ(file.Read(nullptr, 1, 0, nullptr), STRFILE_BAD_ARGUMENT);
    // The address lies in the caller's own block, so the block has to outlive the open file.
    EXPECT_EQ(file.GetMemoryAddress(10), block.data() + 10);
    EXPECT_EQ(file.SetPriority(1), STRFILE_NOT_SUPPORTED);
    EXPECT_EQ(file.GetPriority(), 2u);
    file.Close(nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetMemoryAddress(10), nullptr);
}

// Counts the owner hooks around reads.
class OwnedFile : public CSonelStrFile {
public:
    std::atomic<int> owners{0};
    // Only grows: owners is back at 0 after balanced calls and cannot show that the hooks ran.
    // Both are atomic because the reader threads call the hooks concurrently.
    std::atomic<int> added{0};
    void AddRefOwner() override {
        ++owners;
        ++added;
    }
    void ReleaseOwner() override { --owners; }
};

TEST(StreamFile, DiskReadsAtOffsetsAndReportsFailures) {
    test_support::TempFolder folder;
    const std::vector<uint8_t> content = Bytes(5000);
    const std::string path = (folder.Path() / "Track.bin").string();
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before Open sees it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());

    OwnedFile file;
    uint32_t error = 0;
    EXPECT_EQ(file.Open(nullptr, &error), STRFILE_BAD_ARGUMENT);
    EXPECT_EQ(file.Open((folder.Path() / "missing.bin").string().c_str(), &error), STRFILE_OPEN_FAILED);
    EXPECT_EQ(error, 2u) << "file not found";
    EXPECT_FALSE(file.IsOpen());

    ASSERT_EQ(file.Open(path.c_str(), &error), STRFILE_OK);
    EXPECT_EQ(file.Open(path.c_str(), &error), STRFILE_ALREADY_OPEN);
    EXPECT_EQ(file.GetSize(), 5000u);
    EXPECT_EQ(file.GetDeviceType(), uint32_t{STRFILE_DEVICE_FIXED}) << "drive C is a fixed disk";
    EXPECT_EQ(file.GetMemoryAddress(0), nullptr);
    std::vector<uint8_t> out(1000);
    ASSERT_EQ(file.Read(out.data(), 1000, 4000, &error), STRFILE_OK);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin() + 4000));
    EXPECT_EQ(file.Read(out.data(), 1000, 4001, &error), STRFILE_READ_FAILED) << "short read at the end";
    EXPECT_EQ(file.Read(out.data(), 0, uint64_t{1} << 40, &error), STRFILE_OK);
    EXPECT_EQ(file.added.load(), 2) << "the owner is held for each file read";
    EXPECT_EQ(file.owners.load(), 0);
    EXPECT_FALSE(file.IsBusy());

    // Reads from several threads at once keep the owner while any runs.
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&file, &content, t] {
            std::vector<uint8_t> chunk(100);
            for (int i = 0; i < 50; ++i) {
                // The largest start is 3 * 977 + 49 * 31 = 4450, so each 100-byte read ends inside
                // the 5000 bytes.
                const uint64_t at = (t * 977 + i * 31) % 4900;
                ASSERT_EQ(file.Read(chunk.data(), 100, at, nullptr), STRFILE_OK);
                ASSERT_TRUE(std::equal(chunk.begin(), chunk.end(), content.begin() + at));
            }
        });
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(file.owners.load(), 0);
    file.Close(&error);
    EXPECT_EQ(file.Read(out.data(), 1, 0, &error), STRFILE_NOT_OPEN);

    // A file on a drive mapped as an optical drive reads as one.
    ASSERT_TRUE(platform::MapDrive('Q', folder.Path().string(), platform::DRIVE_CDROM));
    CSonelStrFile optical;
    // EXPECT and not ASSERT, so that a failure still reaches UnmapDrive below.
    EXPECT_EQ(optical.OpenW(u"Q:\\TRACK.BIN", &error), STRFILE_OK) << error;
    EXPECT_EQ(optical.GetDeviceType(), uint32_t{STRFILE_DEVICE_OPTICAL});
    platform::UnmapDrive('Q');
}

}  // namespace
}  // namespace sonel
