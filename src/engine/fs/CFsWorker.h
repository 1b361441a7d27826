#pragma once
#include "engine/fs/CFsMountPoint.h"
#include "engine/fs/FileSystemTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Event.h"
#include "platform/base/Thread.h"

#include <cstdint>
#include <memory>

namespace plume {

class CFileSystem;
struct CFsRequest;

// Chunk sizes and burst limits of a worker.
struct S_FS_TRANSFER_SIZES {
    uint64_t firstRead;
    uint64_t nextRead;
    uint64_t firstWrite;
    uint64_t nextWrite;
    uint32_t readBurst;
    uint32_t writeBurst;
};

// Called on the worker thread after the I/O of every read or write chunk, with no lock held; lets tests
// and diagnostics see the order in which chunks are served.
using FsChunkObserver = void (*)(void* user, FS_HANDLE handle, uint64_t fileOffset, uint64_t length, bool write);

// The thread that carries out every operation on files of one device class. It keeps eight FIFO queues,
// one per priority, and serves one step of the best request per wake-up: an open, a close, a flush, or
// one chunk of a transfer. A sequential reader keeps the device for a burst of chunks before another
// request of the same priority gets its turn; a request of higher priority is served at the next chunk.
class CFsWorker {
public:
    CFsWorker(CFileSystem* fileSystem, int deviceClass);
    ~CFsWorker();
    CFsWorker(const CFsWorker&) = delete;
    CFsWorker& operator=(const CFsWorker&) = delete;

    // -3 when running; -17 when the thread cannot be made.
    int32_t Start(int win32Priority, uint32_t stackSize);
    // -8 (and nothing changes) while work is queued; otherwise ends the thread and waits for it.
    int32_t Stop();
    // Appends the request to the queue of its priority; false when not running or the priority is above 7.
    bool Enqueue(CFsRequest* request);

    int GetDeviceClass() const { return m_deviceClass; }
    bool IsRunning();
    bool CanWrite() const { return m_sizes.firstWrite != 0 || m_sizes.nextWrite != 0; }
    CFsMountPoint& NativeMount() { return m_nativeMount; }

    // The chunking of each device class, and a way to use other sizes (small ones make bursts visible).
    static S_FS_TRANSFER_SIZES DefaultTransferSizes(int deviceClass);
    void SetTransferSizes(const S_FS_TRANSFER_SIZES& sizes);
    S_FS_TRANSFER_SIZES GetTransferSizes();
    void SetChunkObserver(FsChunkObserver observer, void* user);

    // Marks every queued request as cancelled, so that the worker drains its queues (used at teardown).
    void CancelQueued();

private:
    static uint32_t ThreadMain(void* self);
    bool AnyQueued() const;
    void Resort();
    void Step(CFsRequest* request);
    void StepOpen(CFsRequest* request);
    void StepClose(CFsRequest* request);
    void StepFlush(CFsRequest* request);
    void StepTransfer(CFsRequest* request, bool write);
    int64_t TransferChunk(CFsRequest* request, bool write);
    void Unlink(CFsRequest* request);
    void Append(CFsRequest* request, uint32_t priority);
    void Finish(CFsRequest* request, int32_t state, int32_t error);

    CFileSystem* m_fileSystem;
    int m_deviceClass;
    CFsMountPoint m_nativeMount;
    bool m_running = false;
    S_FS_TRANSFER_SIZES m_sizes;
    // The stream served last: a request continues it when it reads on from where it stopped.
    FS_HANDLE m_streamHandle = 0;
    uint32_t m_burstCount = 0;
    uint64_t m_streamPosition = 0;
    std::unique_ptr<platform::Thread> m_thread;
    platform::Event m_wake{platform::Event::ResetMode::Auto};
    platform::CriticalSection m_lock;
    CFsRequest* m_queueHead[8] = {};
    CFsRequest* m_queueTail[8] = {};
    FsChunkObserver m_observer = nullptr;
    void* m_observerUser = nullptr;
};

}  // namespace plume
