/*
 * Runs the whole file system through its public calls against scratch folders on the host. A
 * typical test starts the system, writes host files directly, opens them through m_fs, works on
 * the returned handle and closes it, checking the numeric result codes, of which 0 is success.
 * Writing or reading the host folder behind the system's back shows what really reached the disk,
 * or what came from a cache. Failures of background opens and of reads also stay on the handle as
 * a request state, which several tests query.
 */
#include "engine/fs/FsTestFixture.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using kvtest::PatternBytes;
using plume::FS_HANDLE;

// The empty subclass gives the suite its name; the folders, m_fs and helpers such as StartSystem
// come from the shared fixture.
class FileSystem : public kvtest::FileSystemFixture {};

TEST_F(FileSystem, PathsResolveToTheirFilesOrResultCodes) {
    StartSystem();
    m_hd.Write("data/x.bin", PatternBytes(100));
    m_hd.Write("x.bin", PatternBytes(10));
    ASSERT_EQ(::mkdir((m_hd / "folder").c_str(), 0755), 0);
    const std::string hostFile = m_hd / "x.bin";
    const std::string nativeName = "C:" + hostFile;  // the host root is drive C

    struct Case {
        std::string path;
        uint32_t flags;
        int32_t result;
        std::string shown;  // the path GetHandleInfo reports
        uint64_t size;
    };
    // The codes separate a path that cannot be resolved (-6) from a missing file (-26), a folder
    // (-28) and a name that cannot be converted or is too long (-15). A ".." may step back inside
    // the mount, as in the second case, but not above its root. The reported path keeps the
    // caller's spelling, so T:/DATA/X.Bin is shown even though the file on disk is data/x.bin.
    const Case cases[] = {
        {"T:/data/x.bin", 1, 0, "T:/data/x.bin", 100},
        {"T:\\data\\..\\x.bin", 1, 0, "T:/x.bin", 10},
        {"T:data/x.bin", 1, 0, "T:/data/x.bin", 100},  // relative to the mount's current directory
        {"t:/DATA/X.Bin", 1, 0, "T:/DATA/X.Bin", 100},  // device and file names match without regard to case
        {"T:../x", 1, -6, "", 0},
        {"T:/a//b", 1, -6, "", 0},
        {"T:/x\x01y", 1, -6, "", 0},
        {"Q:/x.bin", 1, -6, "", 0},
        {"\\\\server\\share\\x.bin", 1, -6, "", 0},
        {"T:/missing.bin", 1, -26, "", 0},
        {"T:/folder", 1, -28, "", 0},
        {"T:/x.bin", 0, -1, "", 0},
        {"T:/\xFF.bin", 1, -15, "", 0},
        {"T:/" + std::string(1100, 'a'), 1, -15, "", 0},
        {hostFile, 1, 0, nativeName, 10},       // through the current drive's mount
        {hostFile, 0x1001, 0, nativeName, 10},  // as a native name
        {"Q:/x.bin", 0x1001, -6, "", 0},        // a drive that does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FS_HANDLE handle = 0;
        ASSERT_EQ(m_fs->Open(c.path.c_str(), c.flags, 2, &handle, 0, false), c.result);
        if (c.result != 0) {
            // A refused synchronous open leaves no handle behind, so there is nothing to close.
            EXPECT_EQ(handle, 0u);
            continue;
        }
        plume::S_FS_FILE_INFO info;
        ASSERT_EQ(m_fs->GetHandleInfo(handle, &info), 0);
        EXPECT_EQ(std::string(info.path), c.shown);
        EXPECT_EQ(info.size, c.size);
        EXPECT_EQ(info.kind, 1u);
        EXPECT_EQ(info.driveClass, plume::FS_DRIVE_FIXED);
        EXPECT_EQ(m_fs->Close(&handle, false), 0);
    }
}

TEST_F(FileSystem, MountsCheckNamesDrivesAndSlots) {
    plume::S_FS_CONFIG config = kvtest::TestFsConfig();
    // Few enough that the mounts made at start and SUB: use them all, which the last case depends
    // on.
    config.mountSlots = 4;
    StartSystem(config);
    m_hd.Write("sub/x.bin", PatternBytes(7));
    ASSERT_EQ(m_fs->Mount("T:\\sub", "SUB:"), 0);  // a folder of a drive as a device of its own
    plume::S_FS_FILE_INFO info;
    ASSERT_EQ(m_fs->GetFileInfo("sub:/x.bin", &info), 0);
    EXPECT_EQ(info.size, 7u);
    struct Case {
        const char* root;
        const char* device;
        int32_t result;
    };
    // The slots are already full when these run, so the other codes also show that bad names,
    // unknown drives and devices already mounted are reported ahead of the lack of a slot.
    const Case cases[] = {
        {"C:", "C:", -7},  // the current drive is mounted at start
        {"T:", "t:", -7},
        {"T", "X:", -6},
        {"Z:", "Z:", -6},  // no such drive
        {"T:", "bad name", -1},
        {"T:", "X", -1},
        {"T:", "X::", -1},
        {"T:\\sub", "S:", -4},  // every mount slot is taken
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_fs->Mount(c.root, c.device), c.result) << c.root << " as " << c.device;
}

TEST_F(FileSystem, DeviceClassesNeedTheirWorkers) {
    plume::S_FS_CONFIG config = kvtest::TestFsConfig();
    config.flags = 0x20003;  // no network worker
    StartSystem(config);
    EXPECT_EQ(m_fs->Mount("N:", "N:"), -10);
    EXPECT_EQ(m_fs->GetWorker(plume::FS_DEVICE_NETWORK), nullptr);
    FS_HANDLE handle = 0;
    // The flag 0x1000 takes the share path as a native name, so it gets as far as the device class
    // and fails with -10. Without that flag the same kind of path does not resolve and gives -6.
    EXPECT_EQ(m_fs->Open("\\\\server\\share\\x", 0x1001, 2, &handle, 0, false), -10);
}

TEST_F(FileSystem, DiscDrivesReadButNeverWrite) {
    StartSystem();
    m_disc.Write("movie.bin", PatternBytes(50));
    FS_HANDLE handle = 0;
    // Both 6 and 3 contain the write bit 2. Asking for reading as well does not help, although a
    // plain read of the same file succeeds below.
    EXPECT_EQ(m_fs->Open("R:/movie.bin", 6, 2, &handle, 0, false), -23);
    EXPECT_EQ(m_fs->Open("R:/movie.bin", 3, 2, &handle, 0, false), -23);
    handle = OpenRead("R:/movie.bin");
    plume::S_FS_FILE_INFO info;
    ASSERT_EQ(m_fs->GetHandleInfo(handle, &info), 0);
    EXPECT_EQ(info.driveClass, plume::FS_DRIVE_CDROM);
    // A disc file closes at once, even when the caller asks for an asynchronous close.
    EXPECT_EQ(m_fs->Close(&handle, true), 0);
    EXPECT_EQ(handle, 0u);
}

TEST_F(FileSystem, StaleAndForgedHandlesAreRefusedOnEveryOperation) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    FS_HANDLE closed = OpenRead("T:/a.bin");
    // Close sets the caller's variable to 0, so the old value has to be copied first to be tried
    // again later.
    FS_HANDLE kept = closed;
    ASSERT_EQ(m_fs->Close(&closed, false), 0);
    EXPECT_EQ(closed, 0u);
    // The slot is used again by the next open, under a new handle.
    const FS_HANDLE reused = OpenRead("T:/a.bin");
    EXPECT_NE(reused, kept);
    // The low 32 bits name the slot and the high 32 bits are a sequence number. Reusing the slot
    // keeps the low half and changes the high half, which is what makes the old handle stale.
    EXPECT_EQ(reused & 0xFFFFFFFFu, kept & 0xFFFFFFFFu);

    // Each value breaks one part of a handle: the sequence, the slot or both. The last one names
    // the live slot with its sequence raised by one, so checking the slot alone would let it
    // through.
    const FS_HANDLE forged[] = {
        kept,
        0,
        ~0ull,                                        // the "closed" value some readers keep
        (kept & 0xFFFFFFFF00000000ull) | 4u,          // a free slot
        (kept & 0xFFFFFFFF00000000ull) | 1000u,       // beyond the slots
        reused + (1ull << 32),                        // a sequence never issued
    };
    uint8_t buffer[16];
    uint32_t done = 0;
    int64_t position = 0;
    int32_t state = 0;
    plume::S_FS_FILE_INFO info;
    plume::S_FS_CACHED_DATA cached;
    for (FS_HANDLE handle : forged) {
        SCOPED_TRACE(handle);
        // Close takes a pointer and may write through it, so it gets a copy and the loop's value
        // stays as it was.
        FS_HANDLE copy = handle;
        EXPECT_EQ(m_fs->Read(handle, buffer, 16, &done, false), -16);
        EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer, 16, &done, false), -16);
        EXPECT_EQ(m_fs->Write(handle, buffer, 16, &done, false), -16);
        EXPECT_EQ(m_fs->Flush(handle, false), -16);
        EXPECT_EQ(m_fs->Seek(handle, 0, 0, &position, false), -16);
        EXPECT_EQ(m_fs->Cancel(handle, false), -16);
        EXPECT_EQ(m_fs->ClearError(handle), -16);
        EXPECT_EQ(m_fs->Wait(handle, &state), -16);
        EXPECT_EQ(m_fs->SetPriority(handle, 3), -16);
        EXPECT_EQ(m_fs->GetHandleInfo(handle, &info), -16);
        EXPECT_EQ(m_fs->GetCachedData(handle, &cached, 0), -16);
        FS_HANDLE child = 0;
        EXPECT_EQ(m_fs->OpenRange(handle, 0, 1, 1, 2, &child), -16);
        EXPECT_EQ(m_fs->ForceClose(handle), -16);
        EXPECT_EQ(m_fs->Close(&copy, false), -16);
        // These calls return a value instead of a result code, so a bad handle gives a neutral
        // answer: state 0, priority 2, size and position 0.
        EXPECT_EQ(m_fs->GetRequestState(handle, nullptr), 0);
        EXPECT_EQ(m_fs->GetPriority(handle), 2u);
        EXPECT_EQ(m_fs->GetSize(handle), 0u);
        EXPECT_EQ(m_fs->GetPosition(handle), 0u);
    }
    EXPECT_EQ(m_fs->GetSize(reused), 100u);  // the live handle is untouched
}

TEST_F(FileSystem, SeekClampsToTheFile) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    const FS_HANDLE handle = OpenRead("T:/a.bin");
    struct Case {
        int64_t offset;
        int origin;
        bool allowPastEnd;
        int32_t result;
        int64_t position;
    };
    // The cases share one handle and must run in this order, because origin 1 counts from where
    // the previous case stopped. Origin 0 counts from the start and 2 from the end. After 4,
    // moving by -10 clamps to 0; after 99, moving by 3 would be 102 and clamps to 100. The largest
    // offset is applied at position 0, so the sum still fits. The unknown origin 3 is refused and
    // leaves the position alone.
    const Case cases[] = {
        {4, 0, false, 0, 4},      {-10, 1, false, 0, 0},   {105, 0, false, 0, 100},
        {105, 0, true, 0, 105},   {-1, 2, false, 0, 99},   {3, 1, false, 0, 100},
        {INT64_MIN, 1, false, 0, 0}, {INT64_MAX, 1, true, 0, INT64_MAX}, {0, 3, false, -1, INT64_MAX},
    };
    for (const Case& c : cases) {
        int64_t position = -1;
        EXPECT_EQ(m_fs->Seek(handle, c.offset, c.origin, &position, c.allowPastEnd), c.result) << c.offset;
        if (c.result == 0) {
            EXPECT_EQ(position, c.position) << c.offset;
        }
        // Checked after a refusal too, to show that a failed seek does not move the position.
        EXPECT_EQ(static_cast<int64_t>(m_fs->GetPosition(handle)), c.position) << c.offset;
    }
}

TEST_F(FileSystem, ReadsStopAtTheEndOfTheFile) {
    StartSystem();
    const std::vector<uint8_t> bytes = PatternBytes(100);
    m_hd.Write("a.bin", bytes);
    const FS_HANDLE handle = OpenRead("T:/a.bin");
    std::vector<uint8_t> buffer(20, 0xEE);
    uint32_t done = 0;
    // Only 10 of the 20 bytes exist from offset 90. The read is cut to them and still succeeds,
    // and the byte after them in the buffer stays 0xEE.
    ASSERT_EQ(m_fs->ReadAt(handle, 90, buffer.data(), 20, &done, false), 0);
    EXPECT_EQ(done, 10u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 10, bytes.begin() + 90));
    EXPECT_EQ(buffer[10], 0xEE);
    // ReadAt moves the position as well, to 90 + 10. The Read that follows therefore starts at the
    // end and returns 0 bytes without an error.
    EXPECT_EQ(m_fs->GetPosition(handle), 100u);
    ASSERT_EQ(m_fs->Read(handle, buffer.data(), 20, &done, false), 0);
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(m_fs->ReadAt(handle, 500, buffer.data(), 20, &done, false), 0);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(m_fs->ReadAt(handle, 0, nullptr, 20, &done, false), -1);
    // 8 GiB is more than the 32-bit count of bytes done could report.
    EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer.data(), 1ull << 33, &done, false), -1);
}

TEST_F(FileSystem, WindowsReadTheirStretchOfTheParent) {
    StartSystem();
    const std::vector<uint8_t> bytes = PatternBytes(100);
    m_hd.Write("a.bin", bytes);
    FS_HANDLE parent = OpenRead("T:/a.bin");
    FS_HANDLE window = 0;
    // 95 + 10 passes the parent's 100 bytes. A window must fit entirely and is not cut to size.
    EXPECT_EQ(m_fs->OpenRange(parent, 95, 10, 1, 2, &window), -1);
    EXPECT_EQ(m_fs->OpenRange(parent, 10, 50, 3, 2, &window), -23);
    EXPECT_EQ(m_fs->OpenRange(parent, 10, 50, 0, 2, &window), -1);
    ASSERT_EQ(m_fs->OpenRange(parent, 10, 50, 1, 2, &window), 0);
    FS_HANDLE inner = 0;
    // The limit is the window's own 50 bytes: 45 + 10 is refused although the file itself goes on
    // to 100.
    EXPECT_EQ(m_fs->OpenRange(window, 45, 10, 1, 2, &inner), -1);
    // Offsets add up through the nesting, so the inner window starts at byte 10 + 5 = 15 of the
    // file.
    ASSERT_EQ(m_fs->OpenRange(window, 5, 10, 1, 2, &inner), 0);

    std::vector<uint8_t> buffer(60, 0);
    uint32_t done = 0;
    ASSERT_EQ(m_fs->Read(window, buffer.data(), 60, &done, false), 0);
    EXPECT_EQ(done, 50u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 50, bytes.begin() + 10));
    // Each window has its own position: reading the outer one to its end leaves the inner one at
    // 0.
    ASSERT_EQ(m_fs->Read(inner, buffer.data(), 60, &done, false), 0);
    EXPECT_EQ(done, 10u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 10, bytes.begin() + 15));
    EXPECT_EQ(m_fs->GetSize(window), 50u);
    plume::S_FS_FILE_INFO info;
    ASSERT_EQ(m_fs->GetHandleInfo(window, &info), 0);
    // A window reports no path, only its size.
    EXPECT_EQ(std::string(info.path), "");

    // The parent may close first: the windows keep the file open.
    ASSERT_EQ(m_fs->Close(&parent, false), 0);
    ASSERT_EQ(m_fs->ReadAt(window, 0, buffer.data(), 5, &done, false), 0);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 5, bytes.begin() + 10));
    EXPECT_EQ(m_fs->Close(&inner, false), 0);
    EXPECT_EQ(m_fs->Close(&window, false), 0);

    FS_HANDLE writer = 0;
    ASSERT_EQ(m_fs->Open("T:/a.bin", 3, 2, &writer, 0, false), 0);
    // The parent was opened for reading and writing, and such a handle cannot have windows, even
    // read-only ones.
    EXPECT_EQ(m_fs->OpenRange(writer, 0, 10, 1, 2, &window), -22);
}

TEST_F(FileSystem, OpenSlotsAreLimited) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(10));
    std::vector<FS_HANDLE> handles;
    for (int i = 0; i < 5; ++i)
        handles.push_back(OpenRead("T:/a.bin"));
    FS_HANDLE sixth = 0;
    EXPECT_EQ(m_fs->Open("T:/a.bin", 1, 2, &sixth, 0, false), -5);
    // A window takes up an open-file slot of its own, so it fails for the same reason as a sixth
    // file.
    EXPECT_EQ(m_fs->OpenRange(handles[0], 0, 5, 1, 2, &sixth), -5);
    // A synchronous close has released the slot by the time it returns, so the next open can count
    // on it.
    ASSERT_EQ(m_fs->Close(&handles[2], false), 0);
    EXPECT_EQ(m_fs->Open("T:/a.bin", 1, 2, &sixth, 0, false), 0);
}

TEST_F(FileSystem, ClosesAreSynchronousOrLeaveTheHandleUntilDone) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(10));
    FS_HANDLE handle = OpenRead("T:/a.bin");
    ASSERT_EQ(m_fs->Close(&handle, false), 0);
    EXPECT_EQ(handle, 0u);

    handle = OpenRead("T:/a.bin");
    const FS_HANDLE value = handle;
    ASSERT_EQ(m_fs->Close(&handle, true), 0);
    // With an asynchronous close the variable keeps its value, because the caller still needs it
    // to wait for the end.
    EXPECT_EQ(handle, value);
    // Wait sees the close end with the slot released, or finds the handle already stale.
    int32_t state = -1;
    const int32_t waited = m_fs->Wait(handle, &state);
    EXPECT_TRUE(waited == -16 || (waited == 0 && state == 0)) << waited << " " << state;
    // Whichever way the wait ended, the slot is released by now, so the state reads 0 and another
    // close is refused.
    EXPECT_EQ(m_fs->GetRequestState(handle, nullptr), 0);
    EXPECT_EQ(m_fs->Close(&handle, false), -16);
}

TEST_F(FileSystem, AsynchronousOpensCompleteInTheBackground) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(10));
    FS_HANDLE handle = 0;
    ASSERT_EQ(m_fs->Open("T:/a.bin", 1, 2, &handle, 0, true), 0);
    ASSERT_NE(handle, 0u);
    int32_t state = 0;
    ASSERT_EQ(m_fs->Wait(handle, &state), 0);
    // State 1 means the request finished well; 8, further down, means it failed.
    EXPECT_EQ(state, 1);
    EXPECT_EQ(m_fs->GetSize(handle), 10u);

    FS_HANDLE missing = 0;
    // The call succeeds even though the file is missing, since the background work finds that out.
    // Wait also returns 0, because the waiting itself went well; the failure appears only in the
    // state and the error -26.
    ASSERT_EQ(m_fs->Open("T:/none.bin", 1, 2, &missing, 0, true), 0);
    ASSERT_EQ(m_fs->Wait(missing, &state), 0);
    EXPECT_EQ(state, 8);
    int32_t error = 0;
    EXPECT_EQ(m_fs->GetRequestState(missing, &error), 8);
    EXPECT_EQ(error, -26);
    // A failed open still holds a valid handle, which has to be closed like any other.
    EXPECT_EQ(m_fs->Close(&missing, false), 0);
}

TEST_F(FileSystem, WritesCreateGrowAndKeepFiles) {
    StartSystem();
    const std::vector<uint8_t> bytes = PatternBytes(300);
    FS_HANDLE handle = 0;
    // The open flags are bits: 1 reads, 2 writes, 4 creates and 8 keeps existing contents. So 6
    // creates or empties a file for writing, and 0xE opens it with its bytes intact.
    EXPECT_EQ(m_fs->Open("T:/out.bin", 2, 2, &handle, 0, false), -26);  // writing without create needs the file
    ASSERT_EQ(m_fs->Open("T:/out.bin", 6, 2, &handle, 0, false), 0);
    uint32_t done = 0;
    ASSERT_EQ(m_fs->Write(handle, bytes.data(), 300, &done, false), 0);
    EXPECT_EQ(done, 300u);
    EXPECT_EQ(m_fs->GetSize(handle), 300u);
    EXPECT_EQ(m_fs->GetPosition(handle), 300u);
    // Opened with 6, the handle lacks the read bit, so even a read of no bytes is refused.
    EXPECT_EQ(m_fs->Read(handle, nullptr, 0, &done, false), -22);
    EXPECT_EQ(m_fs->Flush(handle, false), 0);
    ASSERT_EQ(m_fs->Close(&handle, false), 0);
    EXPECT_EQ(m_hd.Read("out.bin"), bytes);

    // Create with keep opens the existing file as it is; writes start at the position.
    ASSERT_EQ(m_fs->Open("T:/out.bin", 0xE, 2, &handle, 0, false), 0);
    EXPECT_EQ(m_fs->GetSize(handle), 300u);
    // The caller may pass null when the new position is not wanted.
    ASSERT_EQ(m_fs->Seek(handle, 100, 0, nullptr, false), 0);
    const uint8_t mark[4] = {1, 2, 3, 4};
    // Replaces bytes 100 to 103 in place. The bytes after them must survive, so the whole file is
    // compared below.
    ASSERT_EQ(m_fs->Write(handle, mark, 4, &done, false), 0);
    ASSERT_EQ(m_fs->Close(&handle, false), 0);
    std::vector<uint8_t> expected = bytes;
    std::copy(mark, mark + 4, expected.begin() + 100);
    EXPECT_EQ(m_hd.Read("out.bin"), expected);

    // Create without keep empties it; a read-only file refuses writes and flushes.
    ASSERT_EQ(m_fs->Open("T:/out.bin", 6, 2, &handle, 0, false), 0);
    EXPECT_EQ(m_fs->GetSize(handle), 0u);
    ASSERT_EQ(m_fs->Close(&handle, false), 0);
    handle = OpenRead("T:/out.bin");
    EXPECT_EQ(m_fs->Write(handle, mark, 4, &done, false), -23);
    EXPECT_EQ(m_fs->Flush(handle, false), -23);
}

TEST_F(FileSystem, FileInformationAndDeletion) {
    StartSystem();
    m_hd.Write("dir/a.bin", PatternBytes(42));
    plume::S_FS_FILE_INFO info;
    ASSERT_EQ(m_fs->GetFileInfo("T:/DIR/a.bin", &info), 0);
    EXPECT_EQ(info.kind, 1u);
    EXPECT_EQ(info.size, 42u);
    // The path comes back as the caller spelled it, with DIR, although the folder on disk is dir.
    EXPECT_EQ(std::string(info.path), "T:/DIR/a.bin");
    EXPECT_EQ(info.driveClass, plume::FS_DRIVE_FIXED);
    // The file was just written, so this needs a host clock set to 2020 or later.
    EXPECT_GE(info.written.year, 2020);
    ASSERT_EQ(m_fs->GetFileInfo("T:/dir", &info), 0);
    EXPECT_EQ(info.kind, 2u);
    ASSERT_EQ(m_fs->GetFileInfo("N:/", &info), 0);
    EXPECT_EQ(info.driveClass, plume::FS_DRIVE_UNKNOWN);  // network shares report class 0
    EXPECT_EQ(m_fs->GetFileInfo("T:/none", &info), -26);
    EXPECT_EQ(m_fs->GetFileInfo("T:/a//b", &info), -6);
    // A name without a device is resolved on the default mount: the current drive, from the working folder.
    ASSERT_EQ(m_fs->GetFileInfo(".", &info), 0);
    EXPECT_EQ(info.kind, 2u);
    EXPECT_EQ(std::string(info.path), "C:" + std::filesystem::current_path().string());

    // Deleting also ignores case: the file on disk is a.bin. The second delete then finds nothing.
    EXPECT_EQ(m_fs->Delete("T:/dir/A.BIN"), 0);
    EXPECT_FALSE(m_hd.Exists("dir/a.bin"));
    EXPECT_EQ(m_fs->Delete("T:/dir/a.bin"), -26);
}

TEST_F(FileSystem, ShrunkFilesEndReadsShortThenFail) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(100));
    const FS_HANDLE handle = OpenRead("T:/a.bin");
    // The file shrinks after it was opened, when its size was already taken as 100.
    ASSERT_EQ(::truncate((m_hd / "a.bin").c_str(), 50), 0);
    std::vector<uint8_t> buffer(100);
    uint32_t done = 0;
    // The request is not cut to 50 bytes as it would be at a known end of file. It runs into the
    // real end early, and that counts as an error.
    EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer.data(), 100, &done, false), -21);
    int32_t error = 0;
    EXPECT_EQ(m_fs->GetRequestState(handle, &error), 8);
    EXPECT_EQ(error, -21);
    // These 10 bytes do exist, but a handle in error refuses every read.
    EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer.data(), 10, &done, false), -21);  // kept until cleared
    ASSERT_EQ(m_fs->ClearError(handle), 0);
    // Clearing removes the error but does not open the file again, so the handle can then only be
    // closed.
    EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer.data(), 10, &done, false), -28);  // the OS file was closed
}

TEST_F(FileSystem, SlashStyleNamesDevicesByPath) {
    plume::S_FS_CONFIG config = kvtest::TestFsConfig();
    config.flags |= plume::FS_CONFIG_SLASH_DEVICE_NAMES;
    StartSystem(config, false);
    m_hd.Write("a.bin", PatternBytes(12));
    // In this style a device name starts with a slash and has none at the end, so the usual T: is
    // as malformed as /t/ below.
    EXPECT_EQ(m_fs->Mount("T:", "T:"), -1);
    ASSERT_EQ(m_fs->Mount("T:", "/t"), 0);
    EXPECT_EQ(m_fs->Mount("T:", "/t"), -7);
    EXPECT_EQ(m_fs->Mount("T:", "/t/"), -1);
    plume::S_FS_FILE_INFO info;
    ASSERT_EQ(m_fs->GetFileInfo("/t/a.bin", &info), 0);
    EXPECT_EQ(std::string(info.path), "/t/a.bin");
    // The current drive is mounted here too, as /C, and the host path simply follows it.
    ASSERT_EQ(m_fs->GetFileInfo(("/C" + m_hd.Path() + "/a.bin").c_str(), &info), 0);
    EXPECT_EQ(info.size, 12u);
    EXPECT_EQ(m_fs->GetFileInfo("/", &info), -6);
    // The device name is compared as a whole: /tt does not count as /t with something after it.
    EXPECT_EQ(m_fs->GetFileInfo("/tt/a.bin", &info), -6);
}

TEST_F(FileSystem, NativePathsFollowTheConfiguration) {
    m_hd.Write("a.bin", PatternBytes(12));
    const std::string host = m_hd / "a.bin";
    struct Case {
        uint32_t configFlags;
        uint32_t openFlags;
        int32_t result;
    };
    // In the configuration, bit 0x40000 lets unresolved paths fall back to native names. In an
    // open, 0x1000 asks for a native name and 0x2000 rules it out, and both outweigh the
    // configuration.
    const Case cases[] = {
        {0x40002, 1, 0},        // unresolved paths are taken as native names
        {0x40002, 0x2001, -6},  // unless the open accepts mounts only
        {0x00002, 1, -6},       // and never without the configuration
        {0x00002, 0x1001, 0},   // the open's own flag always works
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configFlags);
        plume::S_FS_CONFIG config = kvtest::TestFsConfig();
        config.flags = c.configFlags;
        StartSystem(config, false);
        FS_HANDLE handle = 0;
        EXPECT_EQ(m_fs->Open(host.c_str(), c.openFlags, 2, &handle, 0, false), c.result);
        // Each case needs its own configuration, so the system is taken down before the next one
        // starts.
        StopSystem();
    }
}

TEST_F(FileSystem, BlockCacheServesReadsUntilTheFileIsDeleted) {
    plume::S_FS_CONFIG config = kvtest::TestFsConfig();
    config.flags |= plume::FS_CONFIG_BLOCK_CACHE;
    // Room for four entries, each costing one block and its record.
    config.blockCacheSize = 4 * (plume::CFsBlockCache::DEFAULT_BLOCK_SIZE + sizeof(plume::CFsBlockCache::Entry));
    StartSystem(config);
    // Fatal, because without a cache the reads below would prove nothing about it.
    ASSERT_NE(m_fs->ActiveBlockCache(), nullptr);
    const std::vector<uint8_t> first = PatternBytes(100, 1);
    const std::vector<uint8_t> second = PatternBytes(100, 2);
    m_hd.Write("a.bin", first);

    // Opens and closes the file on every call, so old contents can only come from the cache and
    // not from a handle left open. The flag 0x40 in 0x41 is what asks for the cache.
    auto readAll = [&](uint32_t flags) {
        FS_HANDLE handle = 0;
        EXPECT_EQ(m_fs->Open("T:/a.bin", flags, 2, &handle, 0, false), 0);
        std::vector<uint8_t> buffer(100);
        uint32_t done = 0;
        EXPECT_EQ(m_fs->ReadAt(handle, 0, buffer.data(), 100, &done, false), 0);
        EXPECT_EQ(m_fs->Close(&handle, false), 0);
        return buffer;
    };
    EXPECT_EQ(readAll(0x41), first);
    m_hd.Write("a.bin", second);  // changed behind the file system's back
    EXPECT_EQ(readAll(0x41), first);   // served from the cache
    EXPECT_EQ(readAll(0x01), second);  // an open without the flag reads the file
    // Deleting through the file system drops the cached blocks. Had they stayed, the last read
    // would still return the first contents.
    ASSERT_EQ(m_fs->Delete("T:/a.bin"), 0);
    m_hd.Write("a.bin", second);
    EXPECT_EQ(readAll(0x41), second);
}

TEST_F(FileSystem, CachedDataIsEmptyWithoutAContentCache) {
    StartSystem();
    m_hd.Write("a.bin", PatternBytes(10));
    const FS_HANDLE handle = OpenRead("T:/a.bin");
    // Starts at 7 so that the zeros below must have been written by the call.
    plume::S_FS_CACHED_DATA cached{7, 7};
    ASSERT_EQ(m_fs->GetCachedData(handle, &cached, 0), 0);
    EXPECT_EQ(cached.cachedBytes, 0u);
    EXPECT_EQ(cached.size, 0u);
}

TEST_F(FileSystem, ASystemHasOneFileSystem) {
    StartSystem();
    const plume::S_FS_CONFIG config = kvtest::TestFsConfig();
    // The buffer has the full required size, so only the file system already running can explain
    // the -2.
    std::vector<uint8_t> buffer(plume::CFileSystem::GetRequiredSize(config));
    plume::CFileSystem* second = nullptr;
    EXPECT_EQ(plume::CFileSystem::Create(&second, config, buffer.data(), static_cast<uint32_t>(buffer.size())), -2);
    // One byte short gives -1 and not -2, so the arguments are checked before the search for an
    // existing file system.
    EXPECT_EQ(plume::CFileSystem::Create(&second, config, buffer.data(), static_cast<uint32_t>(buffer.size()) - 1), -1);
    EXPECT_EQ(plume::CFileSystem::Create(nullptr, config, buffer.data(), static_cast<uint32_t>(buffer.size())), -1);
    EXPECT_EQ(second, nullptr);
}

TEST_F(FileSystem, FailedCreationLeavesNoSystem) {
    struct Case {
        const char* name;
        std::function<void(plume::S_FS_CONFIG&)> change;
    };
    // Each case spoils one part of a working configuration, so the failure can be put down to that
    // part.
    const Case cases[] = {
        {"no worker", [](plume::S_FS_CONFIG& c) { c.flags = 0x20000; }},
        {"no open-file slot", [](plume::S_FS_CONFIG& c) { c.openFileSlots = 0; }},
        {"no mount at all", [](plume::S_FS_CONFIG& c) { c.flags = 0x2; c.mountSlots = 0; }},
        {"worker priority out of range", [](plume::S_FS_CONFIG& c) { c.workerPriority = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plume::S_FS_CONFIG config = kvtest::TestFsConfig();
        c.change(config);
        auto block = platform::MakeGlobalBlock(platform::GMEM_FIXED, 4u << 20);
        plume::S_SYSTEM_CONFIG systemConfig;
        systemConfig.fileSystem = config;
        // A file system that cannot be created makes the whole system fail. No instance may stay
        // registered either, or the next case would not start from nothing.
        EXPECT_EQ(plume::CDX9System::Create(block.get(), 4u << 20, &systemConfig), nullptr);
        EXPECT_EQ(plume::CDX9System::GetInstance(), nullptr);
    }
}

}  // namespace
