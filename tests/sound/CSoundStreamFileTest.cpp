/*
 * Exercises plume::CSoundStreamFile on the engine file system that the fixture starts, with T:
 * paths answered from m_hd and R: paths from m_disc. The first test opens one file and lets two
 * more objects work through its handle, so that file is closed after they are done. The second
 * checks the translation between two priority scales in both directions. The last runs without the
 * fixture, and so covers the error table and the answers given when there is no engine file
 * system.
 */
#include "sound/CSoundStreamFile.h"

#include "engine/fs/FsTestFixture.h"

#include <gtest/gtest.h>

namespace {

using kvtest::PatternBytes;
using namespace sonel;

// Counts the owner hooks, so a test can tell how many reads reached the engine and that each hold
// was given back.
class OwnedStreamFile : public plume::CSoundStreamFile {
public:
    int added = 0, released = 0;
    void AddRefOwner() override { ++added; }
    void ReleaseOwner() override { ++released; }
};

class SoundStreamFile : public kvtest::FileSystemFixture {};

TEST_F(SoundStreamFile, ReadsThroughTheEngineFileSystem) {
    StartSystem();
    const std::vector<uint8_t> content = PatternBytes(3000);
    m_hd.Write("music/set.bin", content);
    m_disc.Write("set.bin", PatternBytes(10));

    OwnedStreamFile file;
    // Starts at a value none of the calls report, so the checks below prove that error was
    // written, on success as well as on failure.
    uint32_t error = 99;
    EXPECT_EQ(file.Open("T:/music/missing.bin", &error), STRFILE_OPEN_FAILED);
    EXPECT_EQ(error, 2u) << "file not found";
    ASSERT_EQ(file.Open("T:/music/set.bin", &error), STRFILE_OK);
    EXPECT_EQ(error, 0u);
    EXPECT_EQ(file.Open("T:/music/set.bin", &error), STRFILE_ALREADY_OPEN);
    EXPECT_EQ(file.GetSize(), 3000u);
    EXPECT_EQ(file.GetDeviceType(), uint32_t{STRFILE_DEVICE_FIXED});
    std::vector<uint8_t> out(500);
    // 2500 + 500 ends exactly at byte 3000. One byte further on, only 499 are left and the read
    // counts as failed.
    ASSERT_EQ(file.Read(out.data(), 500, 2500, &error), STRFILE_OK);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), content.begin() + 2500));
    EXPECT_EQ(file.Read(out.data(), 500, 2501, &error), STRFILE_READ_FAILED) << "a short read";
    EXPECT_EQ(file.Read(out.data(), 0, 9999, &error), STRFILE_OK);
    EXPECT_EQ(file.Read(nullptr, 5, 0, &error), STRFILE_BAD_ARGUMENT);
    // Only the two 500-byte reads count: the zero-length read and the null buffer are answered
    // before the owner is held.
    EXPECT_EQ(file.added, 2) << "the owner is held around each engine read";
    EXPECT_EQ(file.released, 2);
    EXPECT_FALSE(file.IsBusy());

    // A window of the file as a handle of its own.
    plume::CSoundStreamFile window;
    // Offsets in the window are relative to its start, so its offset 0 is byte 1000 of the file.
    ASSERT_EQ(window.OpenRange(file.GetHandle(), 1000, 200, plume::FS_OPEN_READ, 2, &error), STRFILE_OK);
    EXPECT_EQ(window.GetSize(), 200u);
    EXPECT_EQ(window.GetDeviceType(), uint32_t{STRFILE_DEVICE_FIXED});
    ASSERT_EQ(window.Read(out.data(), 200, 0, &error), STRFILE_OK);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 200, content.begin() + 1000));

    // An attached handle is read but not owned: detaching leaves it open for its owner.
    plume::CSoundStreamFile attached;
    EXPECT_EQ(attached.Attach(0), STRFILE_BAD_ARGUMENT);
    ASSERT_EQ(attached.Attach(file.GetHandle()), STRFILE_OK);
    EXPECT_TRUE(attached.IsAttached());
    EXPECT_EQ(attached.Attach(file.GetHandle()), STRFILE_BAD_ARGUMENT) << "a handle is held already";
    ASSERT_EQ(attached.Read(out.data(), 10, 0, &error), STRFILE_OK);
    attached.Detach();
    EXPECT_FALSE(attached.IsOpen());
    ASSERT_EQ(file.Read(out.data(), 10, 0, &error), STRFILE_OK);

    plume::CSoundStreamFile disc;
    ASSERT_EQ(disc.Open("R:/set.bin", &error), STRFILE_OK);
    EXPECT_EQ(disc.GetDeviceType(), uint32_t{STRFILE_DEVICE_OPTICAL});

    window.Close(&error);
    file.Close(&error);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(out.data(), 1, 0, &error), STRFILE_NOT_OPEN);
}

TEST_F(SoundStreamFile, PrioritiesMapOntoTheFileSystemScale) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(16));
    plume::CSoundStreamFile file;
    EXPECT_EQ(file.SetPriority(1), STRFILE_NO_HANDLE);
    EXPECT_EQ(file.GetPriority(), 2u);
    ASSERT_EQ(file.OpenPath("T:/a.bin", plume::FS_OPEN_READ, 5, 0, nullptr), STRFILE_OK);
    EXPECT_EQ(file.GetPriority(), 2u) << "file-system priority 5";
    struct Case {
        uint32_t library, fileSystem;
    };
    // Library 0 stays 0 and 1 to 4 are moved up by 3, so 3 becomes 6.
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 5}, Case{3, 6}, Case{4, 7}}) {
        ASSERT_EQ(file.SetPriority(c.library), STRFILE_OK) << c.library;
        EXPECT_EQ(m_fs->GetPriority(file.GetHandle()), c.fileSystem) << c.library;
        EXPECT_EQ(file.GetPriority(), c.library);
    }
    // Set past the wrapper, which last stored 4: the answer 1 shows that GetPriority asks the file
    // system.
    ASSERT_EQ(m_fs->SetPriority(file.GetHandle(), 3), 0);
    EXPECT_EQ(file.GetPriority(), 1u) << "file-system priorities 1..4 read as 1";
    EXPECT_EQ(file.SetPriority(5), STRFILE_BAD_ARGUMENT);
}

TEST(SoundStreamFileErrors, FileSystemResultsMapToWin32Codes) {
    const std::pair<int32_t, uint32_t> cases[] = {{0, 0},     {-1, 160},  {-5, 4},    {-24, 18},
                                                  {-26, 2},   {-34, 183}, {-14, 1359}, {-6, 1359}};
    for (const auto& [fs, win32] : cases)
        EXPECT_EQ(plume::CSoundStreamFile::Win32ErrorOf(fs), win32) << fs;

    // Without an engine file system: -4, and attaching does nothing.
    plume::CSoundStreamFile file;
    EXPECT_EQ(file.Open("T:/a.bin", nullptr), STRFILE_NO_FILE_SYSTEM);
    // The result is OK although nothing was attached, so only IsOpen tells the two outcomes apart.
    EXPECT_EQ(file.Attach(5), STRFILE_OK);
    EXPECT_FALSE(file.IsOpen());
    const uint8_t block[4] = {1, 2, 3, 4};
    // A memory block opens without a file system, but reading it still needs one.
    ASSERT_EQ(file.OpenMemory(block, 4, nullptr), STRFILE_OK);
    uint8_t out[4];
    EXPECT_EQ(file.Read(out, 4, 0, nullptr), STRFILE_NO_FILE_SYSTEM);
}

}  // namespace
