/*
 * Checks the order in which a worker thread serves queued transfers, by cutting small files into
 * chunks and logging each one. Many tests hold the worker inside its first chunk, queue or change
 * other work from the test thread, then release it, which makes the order repeatable. The log is
 * shared by both threads and guarded by its own lock. A held chunk has to be released before the
 * test thread waits for its request, or the wait would not end.
 */
#include "engine/fs/FsTestFixture.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using kvtest::PatternBytes;
using plume::FS_HANDLE;

// Small chunks and bursts of three make the order of service visible on 160-byte files.
class FsWorker : public kvtest::FileSystemFixture {
protected:
    // 160 bytes at 16 a chunk make ten chunks a file. The observer goes in last, so the log holds
    // the chunks a test asks for.
    void SetUp() override {
        FileSystemFixture::SetUp();
        StartSystem();
        m_worker = m_fs->GetWorker(plume::FS_DEVICE_HARD_DISK);
        m_worker->SetTransferSizes({16, 16, 16, 16, 3, 3});
        for (const char* name : {"a.bin", "b.bin", "c.bin"})
            m_hd.Write(name, PatternBytes(160, name[0]));
        m_a = OpenRead("T:/a.bin");
        m_b = OpenRead("T:/b.bin");
        m_c = OpenRead("T:/c.bin");
        m_worker->SetChunkObserver(&kvtest::ChunkLog::Observe, &m_log);
    }
    // Releasing first frees a worker still held when a test ended early; without it the system's
    // shutdown would wait for that chunk. The observer is then detached while the worker still
    // exists.
    void TearDown() override {
        m_log.Release();
        if (m_worker != nullptr)
            m_worker->SetChunkObserver(nullptr, nullptr);
        FileSystemFixture::TearDown();
    }
    // Starts an asynchronous read of a whole file into its own buffer.
    void StartRead(FS_HANDLE handle, std::vector<uint8_t>* buffer, uint64_t size = 160) {
        // The worker fills this buffer after the call returns, so it must not be resized or
        // destroyed until Finish.
        buffer->assign(size, 0);
        uint32_t done = 0;
        ASSERT_EQ(m_fs->ReadAt(handle, 0, buffer->data(), size, &done, true), 0);
    }
    // Returns how the request ended: 1 when complete, 8 when cancelled. The start value of -1
    // keeps an untouched state from passing as either.
    int32_t Finish(FS_HANDLE handle) {
        int32_t state = -1;
        EXPECT_EQ(m_fs->Wait(handle, &state), 0);
        return state;
    }
    std::string Order() { return m_log.Order({{m_a, 'A'}, {m_b, 'B'}, {m_c, 'C'}}); }

    plume::CFsWorker* m_worker = nullptr;
    kvtest::ChunkLog m_log;
    FS_HANDLE m_a = 0, m_b = 0, m_c = 0;
};

TEST_F(FsWorker, ASingleReaderKeepsTheDevice) {
    std::vector<uint8_t> a;
    StartRead(m_a, &a);
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(Order(), "AAAAAAAAAA");
    EXPECT_EQ(a, PatternBytes(160, 'a'));
    uint64_t expected = 0;
    for (const auto& chunk : m_log.Chunks()) {
        EXPECT_EQ(chunk.offset, expected);
        expected += chunk.length;
    }
}

// B is queued while A's first chunk is held, so both compete from the second chunk on. Each burst
// is three chunks: after three rounds both have had nine of their ten, and the last chunks go to
// A, then B.
TEST_F(FsWorker, EqualPrioritiesTakeTurnsAfterEachBurst) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a, b;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    StartRead(m_b, &b);
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(Finish(m_b), 1);
    EXPECT_EQ(Order(), "AAABBBAAABBBAAABBBAB");
    EXPECT_EQ(a, PatternBytes(160, 'a'));
    EXPECT_EQ(b, PatternBytes(160, 'b'));
}

// The sizes keep their default burst of 30 and change the read lengths. 320 bytes at 8 a chunk
// make 40 chunks: 30 for each file, then the remaining 10.
TEST_F(FsWorker, DiscReadersAlternateAfterThirtyChunks) {
    plume::CFsWorker* disc = m_fs->GetWorker(plume::FS_DEVICE_DISC);
    plume::S_FS_TRANSFER_SIZES sizes = plume::CFsWorker::DefaultTransferSizes(plume::FS_DEVICE_DISC);
    EXPECT_EQ(sizes.readBurst, 30u);
    EXPECT_FALSE(disc->CanWrite());
    sizes.firstRead = sizes.nextRead = 8;  // the disc's bursts, on 40-chunk files
    disc->SetTransferSizes(sizes);
    m_disc.Write("d.bin", PatternBytes(320, 'd'));
    m_disc.Write("e.bin", PatternBytes(320, 'e'));
    const FS_HANDLE d = OpenRead("R:/d.bin");
    const FS_HANDLE e = OpenRead("R:/e.bin");
    kvtest::ChunkLog log;
    log.HoldFirstChunk();
    disc->SetChunkObserver(&kvtest::ChunkLog::Observe, &log);
    std::vector<uint8_t> dBytes, eBytes;
    StartRead(d, &dBytes, 320);
    log.WaitUntilHeld();
    StartRead(e, &eBytes, 320);
    log.Release();
    EXPECT_EQ(Finish(d), 1);
    EXPECT_EQ(Finish(e), 1);
    // log is local, so the worker has to let go of it before the test returns.
    disc->SetChunkObserver(nullptr, nullptr);
    const std::string expected =
        std::string(30, 'D') + std::string(30, 'E') + std::string(10, 'D') + std::string(10, 'E');
    EXPECT_EQ(log.Order({{d, 'D'}, {e, 'E'}}), expected);
    EXPECT_EQ(dBytes, PatternBytes(320, 'd'));
    EXPECT_EQ(eBytes, PatternBytes(320, 'e'));
}

// A has used one chunk of its burst of three when C arrives with priority 7 against 2. C's 32
// bytes take two chunks at once, then A resumes with its remaining nine.
TEST_F(FsWorker, HigherPrioritiesAreServedAtTheNextChunk) {
    ASSERT_EQ(m_fs->SetPriority(m_c, 7), 0);
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a, c;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    StartRead(m_c, &c, 32);
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(Finish(m_c), 1);
    EXPECT_EQ(Order(), "ACCAAAAAAAAA");
    EXPECT_EQ(c, PatternBytes(32, 'c'));
}

// The change reaches a request that is already queued: B's ten chunks run ahead of A's last nine.
// Priority 8 is refused, while 7 is still accepted.
TEST_F(FsWorker, PriorityChangesTakeEffectAtTheNextStep) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a, b;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    StartRead(m_b, &b);
    ASSERT_EQ(m_fs->SetPriority(m_b, 6), 0);
    EXPECT_EQ(m_fs->GetPriority(m_b), 6u);
    EXPECT_EQ(m_fs->SetPriority(m_b, 8), -1);
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(Finish(m_b), 1);
    EXPECT_EQ(Order(), "ABBBBBBBBBBAAAAAAAAA");
}

// A new stream starts with an 8-byte chunk and goes on with 16. The first read of 40 bytes counts
// as a continuation and splits 16, 16, 8; after the other open it splits 8, 16, 16.
TEST_F(FsWorker, TheFirstReadAfterAnOpenContinuesItsStream) {
    m_worker->SetTransferSizes({8, 16, 8, 16, 30, 30});
    FS_HANDLE fresh = OpenRead("T:/a.bin");
    std::vector<uint8_t> buffer;
    StartRead(fresh, &buffer, 40);
    EXPECT_EQ(Finish(fresh), 1);
    // Another file is opened (it becomes the stream); the next read of the first starts a new stream.
    FS_HANDLE other = OpenRead("T:/b.bin");
    StartRead(fresh, &buffer, 40);
    EXPECT_EQ(Finish(fresh), 1);
    std::vector<uint64_t> lengths;
    for (const auto& chunk : m_log.Chunks())
        lengths.push_back(chunk.length);
    EXPECT_EQ(lengths, (std::vector<uint64_t>{16, 16, 8, 8, 16, 16}));
    EXPECT_EQ(buffer, PatternBytes(40, 'a'));
    EXPECT_NE(other, 0u);
}

TEST_F(FsWorker, CancelEndsARunningReadAtTheNextChunk) {
    EXPECT_EQ(m_fs->Cancel(m_a, true), -9);  // nothing pending
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    uint32_t done = 0;
    EXPECT_EQ(m_fs->ReadAt(m_a, 0, a.data(), 10, &done, true), -8);  // one operation at a time
    // Close takes the handle by address, so a copy keeps m_a intact for the calls below.
    FS_HANDLE copy = m_a;
    EXPECT_EQ(m_fs->Close(&copy, false), -8);
    EXPECT_EQ(m_fs->Cancel(m_a, true), 0);
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 8);
    int32_t error = 0;
    EXPECT_EQ(m_fs->GetRequestState(m_a, &error), 8);
    EXPECT_EQ(error, -20);
    EXPECT_EQ(Order(), "A");
    // The cancelled state outlives Wait and is cleared here before the handle is used again.
    ASSERT_EQ(m_fs->ClearError(m_a), 0);
    EXPECT_EQ(m_fs->ReadAt(m_a, 0, a.data(), 160, &done, false), 0);
    EXPECT_EQ(a, PatternBytes(160, 'a'));
}

TEST_F(FsWorker, ForceCloseEndsWhatIsPendingAndReleasesTheSlot) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    std::atomic<int32_t> result{99};
    // Runs on its own thread because this one must stay free to release the chunk that the close
    // may be waiting for.
    std::thread closer([&] { result = m_fs->ForceClose(m_a); });
    platform::Sleep(10);  // gives the closer a chance to cancel before the chunk ends; either order is valid
    m_log.Release();
    closer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_fs->GetRequestState(m_a, nullptr), 0);
    EXPECT_NE(OpenRead("T:/a.bin"), 0u);
}

TEST_F(FsWorker, StopRefusesWhileWorkIsQueued) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    EXPECT_EQ(m_worker->Stop(), -8);
    EXPECT_TRUE(m_worker->IsRunning());
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(a, PatternBytes(160, 'a'));
    EXPECT_EQ(m_worker->Start(1, 0x20000), -3);
}

TEST_F(FsWorker, DuringATransferSizeAndPositionIncludeWhatIsInFlight) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a;
    StartRead(m_a, &a, 100);
    m_log.WaitUntilHeld();
    // The first chunk is 16 bytes, yet the position already counts all 100 requested.
    EXPECT_EQ(m_fs->GetPosition(m_a), 100u);
    m_log.Release();
    EXPECT_EQ(Finish(m_a), 1);
    EXPECT_EQ(m_fs->GetPosition(m_a), 100u);

    kvtest::ChunkLog writes;
    writes.HoldFirstChunk();
    m_worker->SetChunkObserver(&kvtest::ChunkLog::Observe, &writes);
    FS_HANDLE writer = 0;
    ASSERT_EQ(m_fs->Open("T:/w.bin", 6, 2, &writer, 0, false), 0);
    const std::vector<uint8_t> bytes = PatternBytes(64);
    uint32_t done = 0;
    ASSERT_EQ(m_fs->Write(writer, bytes.data(), 64, &done, true), 0);
    writes.WaitUntilHeld();
    EXPECT_EQ(m_fs->GetSize(writer), 64u);  // the file will have grown to the end of the write
    EXPECT_EQ(m_fs->GetPosition(writer), 64u);
    writes.Release();
    EXPECT_EQ(Finish(writer), 1);
    m_worker->SetChunkObserver(nullptr, nullptr);
    EXPECT_EQ(m_fs->GetSize(writer), 64u);
    ASSERT_EQ(m_fs->Close(&writer, false), 0);
    EXPECT_EQ(m_hd.Read("w.bin"), bytes);
}

// A worker busy inside a transfer at shutdown must not have its lock and event destroyed under it:
// the teardown cancels the queued work and waits for the thread to end.
TEST_F(FsWorker, ShutdownWaitsForABusyWorker) {
    m_log.HoldFirstChunk();
    std::vector<uint8_t> a;
    StartRead(m_a, &a);
    m_log.WaitUntilHeld();
    std::atomic<bool> finished{false};
    plume::CDX9System* system = m_system;
    // Cleared so that the fixture's teardown does not release the system a second time.
    m_system = nullptr;
    m_worker->SetChunkObserver(&kvtest::ChunkLog::Observe, &m_log);
    std::thread shutdown([&] {
        system->Release();
        finished = true;
    });
    platform::Sleep(20);
    EXPECT_FALSE(finished);  // still waiting for the worker inside its chunk
    m_log.Release();
    shutdown.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(plume::CDX9System::GetInstance(), nullptr);
    // Both died with the system; TearDown checks m_worker before calling it.
    m_worker = nullptr;
    m_fs = nullptr;
}

}  // namespace
