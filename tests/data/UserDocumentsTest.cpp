// The user root under the Documents folder, the face folders and the document-file operations.
#include "UserHomeFixture.h"

#include "data/UserDocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using UserDocumentsTest = kvtest::UserHomeTest;

TEST_F(UserDocumentsTest, FoldersLieUnderTheDocumentsFolder) {
    // Both folder names come from the application strings, which the fixture's SetUp has loaded
    // before the test body runs.
    const fs::path root = Home() / "Documents" / GetAppString(APP_STRING_COMPANY_FOLDER) /
                          GetAppString(APP_STRING_PRODUCT_FOLDER);
    EXPECT_EQ(GetUserRoot(), root);
    EXPECT_EQ(GetFaceFolderPath(false), root / "Face");
    EXPECT_EQ(GetFaceFolderPath(true), root / "Face_Backup");
    EXPECT_EQ(GetScreenshotFolderPath(), root / "ScreenShot");
    EXPECT_EQ(GetSaveFolderPath(), root / "Savedata");

    // Asking for the paths above has created nothing: a folder appears only through its Ensure
    // call. The two face folders are independent, so making the ordinary one leaves the backup one
    // absent.
    EXPECT_FALSE(FaceFolderExists(false));
    EXPECT_TRUE(EnsureFaceFolder(false));
    EXPECT_TRUE(FaceFolderExists(false));
    EXPECT_TRUE(EnsureFaceFolder(false)) << "an existing folder is fine";
    EXPECT_FALSE(FaceFolderExists(true));
    EXPECT_TRUE(EnsureScreenshotFolder());
    EXPECT_TRUE(fs::is_directory(root / "ScreenShot"));
}

TEST_F(UserDocumentsTest, NoHomeGivesNoRootAndEveryOperationFails) {
    test_support::ScopedEnvironment noHome("HOME", "relative/home");
    // A relative HOME is not taken; the password database may still give a home, so only check that
    // whatever root comes back is absolute.
    const fs::path root = GetUserRoot();
    EXPECT_TRUE(root.empty() || root.is_absolute());
    const uint8_t byte = 1;
    // The file name is valid here, so the refusal comes from the folder: a relative or an empty
    // one is not written to.
    EXPECT_FALSE(WriteDocumentFile(fs::path("relative"), "x.dat", &byte, 1));
    EXPECT_FALSE(WriteDocumentFile(fs::path(), "x.dat", &byte, 1));
    EXPECT_FALSE(EnsureUserFolder(fs::path("relative")));
}

// No name handed in can reach outside its folder.
TEST_F(UserDocumentsTest, NamesThatLeaveTheFolderAreRefused) {
    // The longest name taken has 255 bytes. Two dots inside a name are fine, but a name that is
    // only one or two dots is not, and a backslash counts as a separator just like a slash. The
    // last case passes its length of 3 explicitly to keep the zero byte inside the string; built
    // from the bare literal it would end at "a", which is a valid name.
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"Face0001.dat", true}, {"PlayData07.dat", true}, {"a..b", true},   {std::string(255, 'x'), true},
        {"", false},            {".", false},             {"..", false},    {"../escape.dat", false},
        {"sub/x.dat", false},   {"..\\x.dat", false},     {"/etc/passwd", false},
        {std::string(256, 'x'), false},                   {std::string("a\0b", 3), false},
    };
    const fs::path folder = GetUserRoot() / "Face";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFileName(c.name), c.plain);
        // Refused names go on to the four file operations, which shows that each of them turns the
        // name down itself and does not leave the check to its caller.
        if (c.plain)
            continue;
        const uint8_t byte = 7;
        EXPECT_FALSE(WriteDocumentFile(folder, c.name, &byte, 1));
        std::vector<uint8_t> read;
        EXPECT_FALSE(ReadDocumentFile(folder, c.name, read, 1000));
        EXPECT_FALSE(DocumentFileExists(folder, c.name, nullptr));
        EXPECT_FALSE(DeleteDocumentFile(folder, c.name));
    }
    // From the Face folder, "../escape.dat" would have landed here, directly in the user root.
    EXPECT_FALSE(fs::exists(GetUserRoot() / "escape.dat"));
}

TEST_F(UserDocumentsTest, WriteReplacesReadBackAndDelete) {
    const fs::path folder = GetUserRoot() / "Face";
    // The second content is shorter than the first, so a write that failed to cut the file down
    // would leave 990 old bytes behind and show up in the read.
    const std::vector<uint8_t> first(1000, 0x11), second(10, 0x22);
    ASSERT_TRUE(WriteDocumentFile(folder, "f.dat", first.data(), first.size())) << "the folder is made on demand";
    ASSERT_TRUE(WriteDocumentFile(folder, "f.dat", second.data(), second.size()));
    std::vector<uint8_t> read;
    // The limit is inclusive: a file of 10 bytes passes a limit of 10.
    ASSERT_TRUE(ReadDocumentFile(folder, "f.dat", read, 10));
    EXPECT_EQ(read, second);
    // The last argument of the existence check is an exact size, and null accepts any size. The
    // wrong size is that of the replaced first content.
    const uint64_t right = 10, wrong = 1000;
    EXPECT_TRUE(DocumentFileExists(folder, "f.dat", nullptr));
    EXPECT_TRUE(DocumentFileExists(folder, "f.dat", &right));
    EXPECT_FALSE(DocumentFileExists(folder, "f.dat", &wrong));
    // A write goes through a temporary file beside the target, so a single entry in the folder
    // means that file is gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary left";
    EXPECT_TRUE(DeleteDocumentFile(folder, "f.dat"));
    EXPECT_FALSE(DocumentFileExists(folder, "f.dat", nullptr));
    // The vector still holds the 10 bytes read earlier, so finding it empty afterwards shows that
    // a failed read clears its output.
    EXPECT_FALSE(ReadDocumentFile(folder, "f.dat", read, 1000));
    EXPECT_TRUE(read.empty());
    // Deleting a file that is already gone is reported as a failure.
    EXPECT_FALSE(DeleteDocumentFile(folder, "f.dat"));
    fs::create_directories(folder / "dir.dat");
    EXPECT_FALSE(DocumentFileExists(folder, "dir.dat", nullptr)) << "a folder is no document";
    EXPECT_FALSE(DeleteDocumentFile(folder, "dir.dat"));
}

// A file larger than its format allows is refused from its size: 1.5 GB (sparse, nothing on the disk) is
// never read into memory.
TEST_F(UserDocumentsTest, ALargeFileIsRefusedBeforeItIsRead) {
    const fs::path folder = GetUserRoot() / "Savedata";
    const uint8_t byte = 1;
    ASSERT_TRUE(WriteDocumentFile(folder, "PlayData00.dat", &byte, 1));
    // 1536 << 20 is 1,610,612,736 bytes, against a limit of 200000 in the read below.
    fs::resize_file(folder / "PlayData00.dat", 1536ull << 20);
    // Filled beforehand, so that the check for an empty vector proves the refused read cleared it.
    std::vector<uint8_t> read(3, 9);
    bool tooLarge = false;
    EXPECT_FALSE(ReadDocumentFile(folder, "PlayData00.dat", read, 200000, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(read.empty());
    // At its size limit a file is read.
    fs::resize_file(folder / "PlayData00.dat", 200000);
    // The flag is still true from the refused read, so a successful read has to set it back to
    // false.
    EXPECT_TRUE(ReadDocumentFile(folder, "PlayData00.dat", read, 200000, &tooLarge));
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(read.size(), 200000u);
}

// A write that cannot be done reports failure and leaves the old file whole.
TEST_F(UserDocumentsTest, FailedWriteKeepsTheOldFile) {
    const fs::path folder = GetUserRoot() / "Savedata";
    const std::vector<uint8_t> old(5000, 0x5A), replacement(7000, 0xA5);
    ASSERT_TRUE(WriteDocumentFile(folder, "SystemSave.dat", old.data(), old.size()));

    // Without write permission on the folder no file can be created or renamed in it. The old file
    // itself stays writable, so a write straight into it would succeed and lose the old bytes.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // Root writes through permission bits; block the temporary file's name instead.
    const bool permissionsHold = ::access(folder.c_str(), W_OK) != 0;
    // A folder under the temporary name cannot be opened as a file, so the write fails for root as
    // well.
    if (!permissionsHold)
        fs::create_directories(folder / "SystemSave.dat.tmp");
    // This check does not stop the test when it fails, so the permissions are restored in either
    // case; with the folder left read-only, its contents could not be removed afterwards.
    EXPECT_FALSE(WriteDocumentFile(folder, "SystemSave.dat", replacement.data(), replacement.size()));
    ::chmod(folder.c_str(), 0755);
    std::vector<uint8_t> read;
    // The limit equals the old size, so the replacement of 7000 bytes would already fail to read
    // here.
    ASSERT_TRUE(ReadDocumentFile(folder, "SystemSave.dat", read, 5000));
    EXPECT_EQ(read, old);
}

TEST_F(UserDocumentsTest, DeletingTheBackupFolderDeletesOnlyFaceFiles) {
    // The flag has to be true, the value that selects the backup folder in the other face folder
    // calls. With false the call refuses, even though no folder exists yet.
    EXPECT_FALSE(DeleteFaceBackupFolder(false));
    EXPECT_TRUE(DeleteFaceBackupFolder(true)) << "no folder: nothing to do";

    const fs::path backup = GetFaceFolderPath(true);
    // With nothing but valid face files inside, the folder is empty once they are deleted and can
    // go as well.
    WriteBytes(backup / "Face0001.dat", {1});
    WriteBytes(backup / "Face0420.dat", {2});
    EXPECT_TRUE(DeleteFaceBackupFolder(true));
    EXPECT_FALSE(fs::exists(backup));

    // Anything the program did not make there stays, and so does the folder.
    WriteBytes(backup / "Face0001.dat", {1});
    WriteBytes(backup / "notes.txt", {3});
    // Face numbers start at 1, so this name is not a face file. The subfolder below is not entered
    // either, so its valid face name does not matter.
    WriteBytes(backup / "Face0000.dat", {4});
    WriteBytes(backup / "sub" / "Face0002.dat", {5});
    EXPECT_FALSE(DeleteFaceBackupFolder(true));
    EXPECT_FALSE(fs::exists(backup / "Face0001.dat"));
    EXPECT_TRUE(fs::exists(backup / "notes.txt"));
    EXPECT_TRUE(fs::exists(backup / "Face0000.dat"));
    EXPECT_TRUE(fs::exists(backup / "sub" / "Face0002.dat"));
    // The path has to be free before a link can be created in its place.
    fs::remove_all(backup);

    // A link in place of the folder is not followed into its target.
    const fs::path elsewhere = Home() / "elsewhere";
    WriteBytes(elsewhere / "Face0003.dat", {6});
    fs::create_directory_symlink(elsewhere, backup);
    EXPECT_FALSE(DeleteFaceBackupFolder(true));
    EXPECT_TRUE(fs::exists(elsewhere / "Face0003.dat"));
}

}  // namespace
