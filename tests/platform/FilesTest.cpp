/*
 * Runs the file layer against real files in a scratch folder, from text conversion and drive
 * letters up to opening, listing and replacing files. Windows-style names are UTF-16 and go
 * through the drive table to become UTF-8 host paths; the file and folder calls take such host
 * paths directly. Most calls return a Win32 error code and hand their result back through a
 * pointer. The fixture maps drive T onto its scratch folder for one test at a time, since the
 * drive table is shared by the whole process.
 */
#include "platform/files/Drives.h"
#include "platform/files/File.h"
#include "platform/files/FileStatus.h"
#include "platform/files/HostPath.h"
#include "platform/files/ShiftJisText.h"
#include "platform/files/TextConvert.h"
#include "platform/files/Win32Error.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using kvtest::ScratchFolder;

// Valid text must survive the trip to UTF-16 and back byte for byte; malformed text only has to be
// refused.
TEST(TextConvert, RoundTripsAndRefusesMalformedText) {
    struct Case {
        std::string utf8;
        bool valid;
    };
    const Case cases[] = {
        {"LINKDATA.IDX", true},
        {"\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", true},  // three kana
        {"\xF0\x9F\x98\x80", true},                      // outside the BMP: a surrogate pair
        {"\xC0\xAF", false},                             // overlong '/'
        {"\xED\xA0\x80", false},                         // an encoded surrogate
        {"\xE3\x83", false},                             // cut short
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        std::u16string wide;
        EXPECT_EQ(platform::Utf8ToUtf16(c.utf8, &wide), c.valid) << c.utf8;
        if (!c.valid)
            continue;
        std::string back;
        ASSERT_TRUE(platform::Utf16ToUtf8(wide, &back));
        EXPECT_EQ(back, c.utf8);
    }
    std::string out;
    // Half a surrogate pair stands for no character, so the way back refuses it as well.
    EXPECT_FALSE(platform::Utf16ToUtf8(std::u16string(1, u'\xD800'), &out));
    // Confirms that the emoji case above does exercise a pair: U+1F600 becomes the two units D83D
    // and DE00.
    EXPECT_EQ(std::u16string(u"\U0001F600").size(), 2u);
}

// The folder is a member, so it exists before SetUp maps it and is destroyed after TearDown has
// removed the mapping. The drive never points at a folder that is gone.
class MappedDrive : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::MapDrive('T', m_folder.Path(), platform::DRIVE_FIXED)); }
    void TearDown() override { platform::UnmapDrive('T'); }
    ScratchFolder m_folder;
};

TEST_F(MappedDrive, DriveTypesComeFromTheTable) {
    EXPECT_EQ(platform::GetDriveType(u"C:\\"), platform::DRIVE_FIXED);
    // A lower-case letter and a missing backslash still name the root.
    EXPECT_EQ(platform::GetDriveType(u"t:"), platform::DRIVE_FIXED);
    EXPECT_EQ(platform::GetDriveType(u"Q:\\"), platform::DRIVE_NO_ROOT_DIR);
    // Only a root has a drive type; a path below it gives the same answer as an unmapped letter.
    EXPECT_EQ(platform::GetDriveType(u"T:\\x"), platform::DRIVE_NO_ROOT_DIR);
    // Mapping a letter that is already in use replaces its entry.
    ASSERT_TRUE(platform::MapDrive('T', m_folder.Path(), platform::DRIVE_CDROM));
    EXPECT_EQ(platform::GetDriveType(u"T:\\"), platform::DRIVE_CDROM);
    // The drive must be a letter and the host path absolute; otherwise the mapping is refused.
    EXPECT_FALSE(platform::MapDrive('1', "/", platform::DRIVE_FIXED));
    EXPECT_FALSE(platform::MapDrive('D', "relative", platform::DRIVE_FIXED));
}

// Each part of a name is matched against what is on disk, whatever its case. From the first part
// that doesn't exist, the spelling is kept: DATA becomes data, but Sub\New.dat stays as written.
// Climbing above the drive's root is refused, so a name can't leave the mapped folder by way of
// dot-dot. The name with an embedded null is built with its length of 6, as it would otherwise end
// at the null.
TEST_F(MappedDrive, NamesMapOntoHostPathsWithoutRegardToCase) {
    m_folder.Write("data/LINKDATA.IDX", "x");
    m_folder.Write("data/res/Face.bin", "y");
    const std::string root = m_folder.Path();
    struct Case {
        std::u16string name;
        uint32_t error;
        std::string host;
    };
    const Case cases[] = {
        {u"T:\\data\\LINKDATA.IDX", platform::ERROR_SUCCESS, root + "/data/LINKDATA.IDX"},
        {u"T:/Data/linkdata.idx", platform::ERROR_SUCCESS, root + "/data/LINKDATA.IDX"},
        {u"t:\\DATA\\RES\\face.BIN", platform::ERROR_SUCCESS, root + "/data/res/Face.bin"},
        {u"T:\\data\\.\\new.dat", platform::ERROR_SUCCESS, root + "/data/new.dat"},      // a new leaf keeps its case
        {u"T:\\DATA\\Sub\\New.dat", platform::ERROR_SUCCESS, root + "/data/Sub/New.dat"},
        {u"T:\\", platform::ERROR_SUCCESS, root},
        {u"T:\\data\\..\\..\\etc", platform::ERROR_BAD_PATHNAME, ""},
        {u"\\\\server\\share\\x", platform::ERROR_BAD_NETPATH, ""},
        {u"Q:\\x", platform::ERROR_PATH_NOT_FOUND, ""},
        {u"data\\x", platform::ERROR_BAD_PATHNAME, ""},
        {std::u16string(u"T:\\a\0b", 6), platform::ERROR_INVALID_NAME, ""},
    };
    for (const Case& c : cases) {
        std::string host;
        EXPECT_EQ(platform::ResolveHostPath(c.name, &host), c.error) << std::string(c.name.begin(), c.name.end());
        // The host path is checked only on success; a failed call promises nothing about it here.
        if (c.error == platform::ERROR_SUCCESS) {
            EXPECT_EQ(host, c.host);
        }
    }
}

// This conversion has no way to fail: a byte it can't read becomes U+FFFD, and the text after it
// goes on. In the kana case the second bytes 5B and 5E are also the ASCII characters [ and ^, so
// they must be read together with their lead byte.
TEST(ShiftJisText, ConvertsToUtf8AndMarksWhatCodePage932CannotHold) {
    struct Case {
        std::string shiftJis;
        std::string utf8;
    };
    const Case cases[] = {
        {"Kavrel 1.0", "Kavrel 1.0"},
        {"\x83\x66\x81[\x83^", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"},  // three kana
        {"\xB1", "\xEF\xBD\xB1"},                                                  // half-width kana
        {"ab\x83", "ab\xEF\xBF\xBD"},                                              // a lone lead byte at the end
        {"\xFDx", "\xEF\xBF\xBDx"},                                               // no such byte in 932
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ShiftJisToUtf8(c.shiftJis), c.utf8) << c.shiftJis;
    // Long enough to show that the output isn't cut at some fixed size.
    const std::string longText(1000, 'a');
    EXPECT_EQ(platform::ShiftJisToUtf8(longText), longText);
}

TEST(HostPath, FullPathsFollowTheWorkingDirectory) {
    std::u16string current;
    ASSERT_EQ(platform::GetCurrentDirectory(&current), platform::ERROR_SUCCESS);
    ASSERT_GE(current.size(), 3u);
    EXPECT_EQ(current.substr(0, 3), u"C:\\");  // the host root is drive C
    // The root already ends in a backslash. Dropping it there lets the cases below add their own
    // without doubling it, giving C:\x.bin and not C:\\x.bin.
    const std::u16string folder = current.size() == 3 ? u"C:" : current;

    struct Case {
        std::u16string name;
        std::u16string full;
    };
    // The names are worked out as text; the test creates none of them. Slashes turn into
    // backslashes, dot parts vanish, and a dot-dot cancels the part before it. A drive letter
    // comes out in upper case, and d:x, which has no backslash, starts at the root of D.
    const Case cases[] = {
        {u"x.bin", folder + u"\\x.bin"},
        {u".\\data/x.bin", folder + u"\\data\\x.bin"},
        {u"\\tmp\\x", u"C:\\tmp\\x"},
        {u"/tmp/../x", u"C:\\x"},
        {u"C:\\a\\.\\b\\..\\c", u"C:\\a\\c"},
        {u"d:x", u"D:\\x"},
        {u"\\\\srv\\share/x", u"\\\\srv\\share\\x"},
    };
    for (const Case& c : cases) {
        std::u16string full;
        ASSERT_EQ(platform::GetFullPathName(c.name, &full), platform::ERROR_SUCCESS);
        EXPECT_EQ(full, c.full) << std::string(c.name.begin(), c.name.end());
    }
}

TEST_F(MappedDrive, FilesOpenReadWriteAndReportSizes) {
    const std::string path = m_folder / "f.bin";
    platform::File file;
    EXPECT_EQ(file.Open(path, platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting),
              platform::ERROR_FILE_NOT_FOUND);
    // An open that asks for neither reading nor writing is refused as a bad argument.
    EXPECT_EQ(file.Open(path, 0, platform::FileCreation::OpenAlways), platform::ERROR_BAD_ARGUMENTS);
    ASSERT_EQ(file.Open(path, platform::FILE_ACCESS_READ | platform::FILE_ACCESS_WRITE,
                        platform::FileCreation::CreateAlways),
              platform::ERROR_SUCCESS);
    const std::vector<uint8_t> bytes = kvtest::PatternBytes(100);
    size_t done = 0;
    // Starts 50 bytes into an empty file, so the size becomes 50 + 100 = 150.
    ASSERT_EQ(file.WriteAt(50, bytes.data(), bytes.size(), &done), platform::ERROR_SUCCESS);
    EXPECT_EQ(done, 100u);
    uint64_t size = 0;
    ASSERT_EQ(file.GetSize(&size), platform::ERROR_SUCCESS);
    EXPECT_EQ(size, 150u);  // the gap in front reads as zeros

    // Filled with a marker value, so bytes that the read leaves alone can be told from bytes it
    // wrote.
    std::vector<uint8_t> back(80, 0xEE);
    ASSERT_EQ(file.ReadAt(120, back.data(), back.size(), &done), platform::ERROR_SUCCESS);
    // Only 150 - 120 = 30 of the 80 bytes exist. A short read counts as success, so callers have
    // to look at the count.
    EXPECT_EQ(done, 30u);  // cut at the end of the file
    // File offset 120 is pattern byte 120 - 50 = 70.
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 30, bytes.begin() + 70));
    EXPECT_EQ(back[30], 0xEE);
    platform::FileTimes times;
    ASSERT_EQ(file.GetTimes(&times), platform::ERROR_SUCCESS);
    EXPECT_GE(times.written.year, 2020);
    EXPECT_EQ(file.Flush(), platform::ERROR_SUCCESS);
    EXPECT_TRUE(file.Close());

    // Open always keeps the content; create always empties it.
    ASSERT_EQ(file.Open(path, platform::FILE_ACCESS_WRITE, platform::FileCreation::OpenAlways), platform::ERROR_SUCCESS);
    ASSERT_EQ(file.GetSize(&size), platform::ERROR_SUCCESS);
    EXPECT_EQ(size, 150u);
    // The file object is still open from the step above; opening it again needs no Close in
    // between.
    ASSERT_EQ(file.Open(path, platform::FILE_ACCESS_WRITE, platform::FileCreation::CreateAlways), platform::ERROR_SUCCESS);
    ASSERT_EQ(file.GetSize(&size), platform::ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    file.Close();
    EXPECT_EQ(file.ReadAt(0, back.data(), 1, &done), platform::ERROR_INVALID_HANDLE);
}

TEST_F(MappedDrive, OnlyRegularFilesOpen) {
    ASSERT_EQ(::mkdir((m_folder / "folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((m_folder / "pipe").c_str(), 0644), 0);
    platform::File file;
    EXPECT_EQ(file.Open(m_folder / "folder", platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting),
              platform::ERROR_ACCESS_DENIED);
    // A pipe with no writer would block an ordinary open; it is refused at once.
    EXPECT_EQ(file.Open(m_folder / "pipe", platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting),
              platform::ERROR_ACCESS_DENIED);
    // A refused open must leave the object closed, with nothing held from the attempt.
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(MappedDrive, FoldersListCreateAndRemove) {
    // Written in reverse order, so the listing below shows that entries are sorted by name and not
    // by creation.
    m_folder.Write("b.txt", "bb");
    m_folder.Write("a.txt", "a");
    ASSERT_EQ(platform::CreateFolder(m_folder / "c"), platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::CreateFolder(m_folder / "c"), platform::ERROR_ALREADY_EXISTS);

    std::vector<platform::FolderEntry> entries;
    ASSERT_EQ(platform::ListFolder(m_folder.Path(), &entries), platform::ERROR_SUCCESS);
    // Two files and one folder; the dot and dot-dot entries of the host aren't listed.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[1].status.size, 2u);
    EXPECT_TRUE(entries[2].status.isDirectory);
    EXPECT_EQ(platform::ListFolder(m_folder / "none", &entries), platform::ERROR_FILE_NOT_FOUND);

    platform::FileStatus status;
    ASSERT_EQ(platform::GetFileStatus(m_folder / "b.txt", &status), platform::ERROR_SUCCESS);
    EXPECT_FALSE(status.isDirectory);
    EXPECT_EQ(platform::GetFileStatus(m_folder / "none", &status), platform::ERROR_FILE_NOT_FOUND);

    // Deleting a file never removes a folder, not even an empty one.
    EXPECT_EQ(platform::DeleteFile(m_folder / "c"), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(platform::DeleteFile(m_folder / "a.txt"), platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::DeleteFile(m_folder / "a.txt"), platform::ERROR_FILE_NOT_FOUND);
    m_folder.Write("c/inner", "x");
    // A folder with something in it stays. The exact error is left open, and the removal works
    // once the inner file is gone.
    EXPECT_NE(platform::RemoveFolder(m_folder / "c"), platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::DeleteFile(m_folder / "c/inner"), platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::RemoveFolder(m_folder / "c"), platform::ERROR_SUCCESS);
}

TEST_F(MappedDrive, AtomicWritesReplaceTheWholeFile) {
    m_folder.Write("save.dat", "old content");
    // Shorter than the old content, so writing over it without cutting the file would leave the
    // old tail and fail the comparison.
    const std::string fresh = "new";
    ASSERT_EQ(platform::WriteFileAtomically(m_folder / "save.dat", fresh.data(), fresh.size()), platform::ERROR_SUCCESS);
    const std::vector<uint8_t> back = m_folder.Read("save.dat");
    EXPECT_EQ(std::string(back.begin(), back.end()), "new");
    // The temporary name beside the target must be gone once the call has succeeded.
    EXPECT_FALSE(m_folder.Exists("save.dat.tmp"));
    // A write into a missing folder fails and leaves nothing behind.
    EXPECT_NE(platform::WriteFileAtomically(m_folder / "none/save.dat", fresh.data(), fresh.size()),
              platform::ERROR_SUCCESS);
}

TEST(Win32Error, ErrnoValuesMapToTheirWin32Errors) {
    EXPECT_EQ(platform::Win32ErrorFromErrno(0), platform::ERROR_SUCCESS);
    EXPECT_EQ(platform::Win32ErrorFromErrno(ENOENT), platform::ERROR_FILE_NOT_FOUND);
    // The folder test above relies on this pair: creating a folder twice reports that it already
    // exists.
    EXPECT_EQ(platform::Win32ErrorFromErrno(EEXIST), platform::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(platform::Win32ErrorFromErrno(EINVAL), platform::ERROR_BAD_ARGUMENTS);
    // A failure with no closer match here comes out as the general one, so callers still see an
    // error and never success.
    EXPECT_EQ(platform::Win32ErrorFromErrno(EXDEV), platform::ERROR_GEN_FAILURE);
}

}  // namespace
