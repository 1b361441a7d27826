/*
 * Checks the file object and the simple stream that work on the file system, from calls with no
 * file open to decoding zlib blocks read from disk. Result codes tell the failures apart: -19 for
 * no open file, -11 for a second open, -12 for no file system. A file object gives its handle back
 * when destroyed, so it takes one of the fixture's five slots for as long as it holds a file.
 */
#include "engine/fs/CNormalFile.h"
#include "engine/fs/CSimpleFileInputStream.h"
#include "engine/fs/CZlibDecompressor.h"
#include "engine/fs/FsTestFixture.h"
#include "engine/fs/ZlibBlockSamples.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kvtest::PatternBytes;

class NormalFile : public kvtest::FileSystemFixture {};

TEST_F(NormalFile, ClosedFilesAnswerNotOpen) {
    // The system runs here, so -19 comes from the object holding no file.
    StartSystem();
    plume::CNormalFile file;
    uint8_t buffer[4];
    uint32_t done = 0;
    int64_t position = 0;
    int32_t state = 0;
    plume::S_FS_FILE_INFO info;
    plume::S_FS_CACHED_DATA cached;
    EXPECT_EQ(file.Close(false), -19);
    EXPECT_EQ(file.ForceClose(), -19);
    EXPECT_EQ(file.Read(buffer, 4, &done, false), -19);
    EXPECT_EQ(file.Write(buffer, 4, &done, false), -19);
    EXPECT_EQ(file.Cancel(false), -19);
    EXPECT_EQ(file.ClearError(), -19);
    EXPECT_EQ(file.Wait(&state), -19);
    EXPECT_EQ(file.Seek(0, 0, &position), -19);
    EXPECT_EQ(file.Rewind(), -19);
    EXPECT_EQ(file.SeekToEnd(), -19);
    EXPECT_EQ(file.SetPriority(3), -19);
    EXPECT_EQ(file.Flush(false), -19);
    EXPECT_EQ(file.GetInfo(&info), -19);
    EXPECT_EQ(file.GetCachedData(&cached, 0), -19);
    // Queries that return a value have no room for an error, so they answer resting values: zero,
    // and 2 for the priority.
    EXPECT_EQ(file.GetRequestState(nullptr), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetPriority(), 2u);
}

TEST_F(NormalFile, OpenRefusesWhileAFileIsHeld) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    plume::CNormalFile file;
    ASSERT_EQ(file.Open("T:/a.bin", 1, 2, 0, false), 0);
    EXPECT_EQ(file.Open("T:/a.bin", 1, 2, 0, false), -11);
    EXPECT_EQ(file.GetSize(), 100u);
    ASSERT_EQ(file.SeekToEnd(), 0);
    EXPECT_EQ(file.GetPosition(), 100u);
    ASSERT_EQ(file.Rewind(), 0);
    std::vector<uint8_t> buffer(100);
    uint32_t done = 0;
    ASSERT_EQ(file.Read(buffer.data(), 100, &done, false), 0);
    EXPECT_EQ(buffer, PatternBytes(100));
    ASSERT_EQ(file.Close(false), 0);
    EXPECT_EQ(file.GetHandle(), 0u);
    EXPECT_EQ(file.Open("T:/a.bin", 1, 2, 0, false), 0);

    // An asynchronous close leaves the handle set; once the close ended, Open drops it and succeeds.
    ASSERT_EQ(file.Close(true), 0);
    EXPECT_NE(file.GetHandle(), 0u);
    int32_t state = 0;
    // Without this wait the close might still be running when Open is called.
    file.Wait(&state);
    EXPECT_EQ(file.Open("T:/a.bin", 1, 2, 0, false), 0);
}

TEST_F(NormalFile, WindowsOpenOnAnotherFile) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    plume::CNormalFile parent, window;
    EXPECT_EQ(window.OpenRange(&parent, 0, 10, 1, 2), -1);  // the parent holds nothing
    ASSERT_EQ(parent.Open("T:/a.bin", 1, 2, 0, false), 0);
    // The window covers bytes 20 to 29 of the parent's file, and its own position starts at 0.
    ASSERT_EQ(window.OpenRange(&parent, 20, 10, 1, 2), 0);
    std::vector<uint8_t> buffer(10);
    uint32_t done = 0;
    ASSERT_EQ(window.Read(buffer.data(), 10, &done, false), 0);
    EXPECT_EQ(buffer, PatternBytes(10, 20));
}

TEST_F(NormalFile, TheDestructorForceClosesItsFile) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(10));
    // Five files fill the five slots of the test configuration. The vector is destroyed at the end
    // of each round, so the second and third rounds can open their files just if every destructor
    // gave its slot back.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<plume::CNormalFile>> files;
        for (int i = 0; i < 5; ++i) {
            files.push_back(std::make_unique<plume::CNormalFile>());
            ASSERT_EQ(files.back()->Open("T:/a.bin", 1, 2, 0, false), 0) << round;
        }
    }  // every slot returns with its file
}

TEST(NormalFileWithoutFileSystem, CallsAnswerNoFileSystem) {
    auto block = platform::MakeGlobalBlock(platform::GMEM_FIXED, 4u << 20);
    plume::S_SYSTEM_CONFIG config;
    // With no flags set the system comes up without a file system.
    config.fileSystem.flags = 0;
    plume::CDX9System* system = plume::CDX9System::Create(block.get(), 4u << 20, &config);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetFileSystem(), nullptr);
    {
        // The inner scope destroys both objects while the system still exists.
        plume::CNormalFile file;
        EXPECT_EQ(file.Open("a.bin", 1, 2, 0, false), -12);
        plume::CSimpleFileInputStream stream;
        EXPECT_FALSE(stream.Open("a.bin", 0, 2, 0));
    }
    system->Release();
    plume::CNormalFile orphan;
    EXPECT_EQ(orphan.Open("a.bin", 1, 2, 0, false), -12);  // no system at all
}

TEST_F(NormalFile, SimpleFileStreamsReadAndSkipToTheEnd) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    plume::CSimpleFileInputStream stream;
    EXPECT_FALSE(stream.Open("T:/none.bin", 0, 2, 0));
    EXPECT_EQ(stream.GetHandle(), 0u);
    ASSERT_TRUE(stream.Open("T:/a.bin", 0, 2, 0));  // read access is added
    EXPECT_EQ(stream.Skip(95), 95u);
    // Five bytes are left after the first 95, so the skip comes up short and the next read answers
    // 0.
    EXPECT_EQ(stream.Skip(10), 5u);
    uint8_t byte = 0;
    EXPECT_EQ(stream.ReadByte(&byte), 0);
    ASSERT_TRUE(stream.Open("T:/a.bin", 0, 2, 0));  // reopening closes the first
    std::vector<uint8_t> buffer(120, 0);
    // Fills buffer[10] to buffer[59]; the next byte of the file is then number 50.
    EXPECT_EQ(stream.Read(buffer.data(), 10, 50), 50u);
    EXPECT_TRUE(std::equal(buffer.begin() + 10, buffer.begin() + 60, PatternBytes(50).begin()));
    EXPECT_EQ(stream.ReadByte(&byte), 1);
    EXPECT_EQ(byte, 50);
    EXPECT_EQ(stream.Close(), 0);
    // Closing twice is accepted, unlike the -19 of the file object.
    EXPECT_EQ(stream.Close(), 0);
    EXPECT_EQ(stream.ReadByte(&byte), 0);
}

TEST_F(NormalFile, ZlibBlocksDecodeStraightFromAFile) {
    StartSystem();
    for (const kvtest::ZlibSample& sample : kvtest::ZlibSamples()) {
        SCOPED_TRACE(sample.name);
        m_hd.Write(sample.name, sample.blocks);
        plume::CSimpleFileInputStream stream;
        ASSERT_TRUE(stream.Open(("T:/" + sample.name).c_str(), 0, 2, 0));
        plume::CZlibDecompressor decompressor(kvtest::SAMPLE_BLOCK_CAPACITY);
        std::vector<uint8_t> workArea(decompressor.GetWorkAreaSize());
        std::vector<uint8_t> out(kvtest::SAMPLE_BLOCK_CAPACITY);
        std::vector<uint8_t> decoded;
        uint32_t total = 0;
        // consumed has to count the 4-byte length in front of each block, or total would fall
        // short and the loop would call again at the end of the file. The many_blocks sample holds
        // 8969 bytes, cut into 4096, 4096 and 777, so it takes three rounds.
        while (total < sample.blocks.size()) {
            // produced goes in as the room in out and comes back as the bytes written, so it is
            // set again for each block.
            uint32_t produced = kvtest::SAMPLE_BLOCK_CAPACITY, consumed = 0;
            ASSERT_TRUE(decompressor.Decompress(out.data(), &produced, &stream, &consumed, workArea.data(),
                                                static_cast<uint32_t>(workArea.size())));
            decoded.insert(decoded.end(), out.begin(), out.begin() + produced);
            total += consumed;
        }
        EXPECT_EQ(decoded, sample.original);
        uint32_t produced = kvtest::SAMPLE_BLOCK_CAPACITY, consumed = 0;
        EXPECT_FALSE(decompressor.Decompress(out.data(), &produced, &stream, &consumed, workArea.data(),
                                             static_cast<uint32_t>(workArea.size())));  // the end of the file
        EXPECT_EQ(consumed, 0u);
    }
}

}  // namespace
