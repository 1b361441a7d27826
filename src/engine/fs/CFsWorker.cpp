/*
 * Runs file requests on a single thread from eight priority queues, one step at a time. Enqueue
 * links a request and sets m_wake; ThreadMain then re-sorts the queues and steps the head of the
 * highest non-empty one, which opens, closes, flushes or moves one chunk depending on the
 * request's state. A request stays linked until Finish or StepClose takes it off, so a long
 * transfer comes back for step after step. m_lock guards the queues and is let go during file
 * work; locks nest in the order m_lock, request, open file.
 */
#include "engine/fs/CFsWorker.h"

#include "engine/fs/CFileSystem.h"
#include "engine/fs/CFsOpenFile.h"
#include "engine/fs/CFsRequest.h"
#include "platform/base/Clock.h"
#include "platform/files/HostPath.h"
#include "platform/files/Win32Error.h"

#include <algorithm>
#include <string>

namespace plume {

S_FS_TRANSFER_SIZES CFsWorker::DefaultTransferSizes(int deviceClass) {
    if (deviceClass == FS_DEVICE_DISC)
        return S_FS_TRANSFER_SIZES{0x20000, 0x40000, 0, 0, 30, 0};
    return S_FS_TRANSFER_SIZES{0x80000, 0x80000, 0x80000, 0x80000, 10, 10};
}

CFsWorker::CFsWorker(CFileSystem* fileSystem, int deviceClass)
    : m_fileSystem(fileSystem), m_deviceClass(deviceClass), m_sizes(DefaultTransferSizes(deviceClass)) {}

CFsWorker::~CFsWorker() {
    // A thread that still runs keeps its lock and event: drain its queues and wait for it to end.
    while (Stop() == FS_ERR_BUSY) {
        // This only marks the requests; the worker thread has to take them off its queues before
        // Stop can succeed, hence the retry.
        CancelQueued();
        platform::Sleep(1);
    }
}

int32_t CFsWorker::Start(int win32Priority, uint32_t stackSize) {
    platform::ScopedCriticalSection hold(m_lock);
    if (m_running)
        return FS_ERR_ALREADY_STARTED;
    m_nativeMount.worker = this;
    m_nativeMount.userValue = 0;
    m_streamHandle = 0;
    m_burstCount = 0;
    m_streamPosition = 0;
    m_sizes = DefaultTransferSizes(m_deviceClass);
    // Created suspended so that its priority and m_running are set before it runs; a thread that
    // woke with m_running false would end.
    m_thread = platform::Thread::CreateSuspended(&CFsWorker::ThreadMain, this, stackSize);
    if (m_thread == nullptr)
        return FS_ERR_NO_THREAD;
    m_thread->SetPriority(win32Priority);
    m_running = true;
    m_thread->Resume();
    return FS_OK;
}

int32_t CFsWorker::Stop() {
    {
        platform::ScopedCriticalSection hold(m_lock);
        if (!m_running)
            return FS_OK;
        if (AnyQueued())
            return FS_ERR_BUSY;
        m_running = false;
        m_wake.Set();
    }
    // Waited for outside m_lock, since ThreadMain needs that lock to see m_running false and
    // return; holding it here would deadlock.
    m_thread->Wait(platform::INFINITE_WAIT);
    m_thread.reset();
    return FS_OK;
}

bool CFsWorker::IsRunning() {
    platform::ScopedCriticalSection hold(m_lock);
    return m_running;
}

// The request must be in no queue yet, as Append overwrites its links, and its state must already
// name the operation, because Step chooses by it. False means that it was not queued.
bool CFsWorker::Enqueue(CFsRequest* request) {
    platform::ScopedCriticalSection hold(m_lock);
    uint32_t priority;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        priority = request->priority;
    }
    if (!m_running || priority > 7)
        return false;
    Append(request, priority);
    m_wake.Set();
    return true;
}

void CFsWorker::SetTransferSizes(const S_FS_TRANSFER_SIZES& sizes) {
    platform::ScopedCriticalSection hold(m_lock);
    m_sizes = sizes;
}

S_FS_TRANSFER_SIZES CFsWorker::GetTransferSizes() {
    platform::ScopedCriticalSection hold(m_lock);
    return m_sizes;
}

// TransferChunk copies both values before it drops the lock, so a chunk under way may still call
// the previous observer after this returns; its `user` has to outlive that chunk.
void CFsWorker::SetChunkObserver(FsChunkObserver observer, void* user) {
    platform::ScopedCriticalSection hold(m_lock);
    m_observer = observer;
    m_observerUser = user;
}

// Marks requests without unlinking them: Step fails each on its turn, and a running transfer
// notices after its chunk. An open or flush already under way still ends with its own result,
// since Finish overwrites the mark.
void CFsWorker::CancelQueued() {
    platform::ScopedCriticalSection hold(m_lock);
    for (CFsRequest* head : m_queueHead) {
        for (CFsRequest* r = head; r != nullptr; r = r->queueNext) {
            platform::ScopedCriticalSection holdRequest(r->lock);
            if (r->state >= FS_STATE_OPENING && r->state <= FS_STATE_FLUSHING)
                r->state = FS_STATE_CANCELLING;
        }
    }
}

bool CFsWorker::AnyQueued() const {
    return std::any_of(std::begin(m_queueHead), std::end(m_queueHead), [](CFsRequest* r) { return r != nullptr; });
}

void CFsWorker::Append(CFsRequest* request, uint32_t priority) {
    request->queuedPriority = static_cast<int32_t>(priority);
    request->queueNext = nullptr;
    request->queuePrev = m_queueTail[priority];
    if (m_queueTail[priority] != nullptr)
        m_queueTail[priority]->queueNext = request;
    else
        m_queueHead[priority] = request;
    m_queueTail[priority] = request;
}

void CFsWorker::Unlink(CFsRequest* request) {
    const int32_t q = request->queuedPriority;
    if (q < 0)
        return;
    if (request->queuePrev != nullptr) request->queuePrev->queueNext = request->queueNext;
    else m_queueHead[q] = request->queueNext;
    if (request->queueNext != nullptr) request->queueNext->queuePrev = request->queuePrev;
    else m_queueTail[q] = request->queuePrev;
    request->queuePrev = request->queueNext = nullptr;
    request->queuedPriority = -1;
}

// Applies priority changes made while a request was queued: one in queue 2 whose priority became 5
// goes to the tail of queue 5 and runs ahead of the rest of queue 2.
void CFsWorker::Resort() {
    for (int q = 7; q >= 0; --q) {
        for (CFsRequest* r = m_queueHead[q]; r != nullptr;) {
            CFsRequest* next = r->queueNext;
            uint32_t priority;
            {
                platform::ScopedCriticalSection holdRequest(r->lock);
                priority = r->priority;
            }
            if (priority != static_cast<uint32_t>(q) && priority <= 7) {
                Unlink(r);
                Append(r, priority);
            }
            r = next;
        }
    }
}

// Needs m_lock held for the unlinking. The request leaves its queue and gets its final state
// before `done` is set, so a woken waiter finds both settled.
void CFsWorker::Finish(CFsRequest* request, int32_t state, int32_t error) {
    Unlink(request);
    platform::ScopedCriticalSection holdRequest(request->lock);
    request->state = state;
    request->error = state == FS_STATE_FAILED ? error : 0;
    request->done.Set();
}

uint32_t CFsWorker::ThreadMain(void* self) {
    auto* worker = static_cast<CFsWorker*>(self);
    for (;;) {
        worker->m_wake.Wait();
        platform::ScopedCriticalSection hold(worker->m_lock);
        if (!worker->m_running)
            return 0;
        worker->Resort();
        for (int q = 7; q >= 0; --q) {
            if (worker->m_queueHead[q] != nullptr) {
                // One step per round lets a request of higher priority cut in between two chunks;
                // lower queues wait until those above are empty.
                worker->Step(worker->m_queueHead[q]);
                break;
            }
        }
        if (worker->AnyQueued())
            worker->m_wake.Set();
    }
}

void CFsWorker::Step(CFsRequest* request) {
    int32_t state;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        state = request->state;
    }
    switch (state) {
    case FS_STATE_OPENING: StepOpen(request); break;
    case FS_STATE_CLOSING: StepClose(request); break;
    case FS_STATE_READING: StepTransfer(request, false); break;
    case FS_STATE_WRITING: StepTransfer(request, true); break;
    case FS_STATE_FLUSHING: StepFlush(request); break;
    case FS_STATE_CANCELLING: Finish(request, FS_STATE_FAILED, FS_ERR_CANCELLED); break;
    // An unexpected state must still leave the queue, or this request would be picked again and
    // again.
    default: Finish(request, FS_STATE_FAILED, FS_ERR_FAILED); break;
    }
}

void CFsWorker::StepOpen(CFsRequest* request) {
    std::u16string name;
    uint32_t flags;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        name = m_fileSystem->NativeName(request->file);
        flags = request->flags;
    }
    uint32_t access = 0;
    if (flags & FS_OPEN_READ) access |= platform::FILE_ACCESS_READ;
    if (flags & FS_OPEN_WRITE) access |= platform::FILE_ACCESS_WRITE;
    platform::FileCreation creation = platform::FileCreation::OpenExisting;
    if ((flags & FS_OPEN_WRITE) && (flags & FS_OPEN_CREATE))
        creation = (flags & FS_OPEN_KEEP) ? platform::FileCreation::OpenAlways : platform::FileCreation::CreateAlways;

    // Gives up the hold taken in ThreadMain so that Enqueue need not wait for the device. The
    // request stays linked meanwhile, so Stop still reports busy. The lock must be taken back
    // before returning, because ThreadMain's scoped hold releases it.
    m_lock.Leave();
    platform::File file;
    std::string hostPath;
    uint64_t size = 0;
    platform::FileTimes times;
    uint32_t error = platform::ResolveHostPath(name, &hostPath);
    if (error == platform::ERROR_SUCCESS)
        error = file.Open(hostPath, access, creation);
    if (error == platform::ERROR_SUCCESS)
        error = file.GetSize(&size);
    if (error == platform::ERROR_SUCCESS)
        file.GetTimes(&times);
    m_lock.Enter();

    if (error != platform::ERROR_SUCCESS) {
        Finish(request, FS_STATE_FAILED, FsResultFromWin32Error(error));
        return;
    }
    FS_HANDLE handle;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        CFsOpenFile* record = request->file;
        platform::ScopedCriticalSection holdFile(record->lock);
        record->file = std::move(file);
        record->size = size;
        auto convert = [](const platform::LocalTime& t) {
            return S_FS_DATE_TIME{t.year, t.month, t.day, t.hour, t.minute, t.second, 0};
        };
        record->created = convert(times.created);
        record->written = convert(times.written);
        record->accessed = convert(times.accessed);
        request->size = size;
        request->position = 0;
        handle = request->handle;
    }
    // Makes a first transfer at position 0 count as continuing, so it uses nextRead or nextWrite
    // rather than the first sizes.
    m_streamHandle = handle;
    m_burstCount = 0;
    m_streamPosition = 0;
    Finish(request, FS_STATE_IDLE, 0);
}

void CFsWorker::StepClose(CFsRequest* request) {
    m_lock.Leave();
    bool closed;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        platform::ScopedCriticalSection holdFile(request->file->lock);
        closed = request->file->file.Close();
    }
    m_lock.Enter();
    m_streamHandle = 0;
    if (!closed) {
        Finish(request, FS_STATE_FAILED, FS_ERR_SYSTEM);
        return;
    }
    // Finish is not called on this path, so the slot is taken out of the queue here, before it is
    // released.
    Unlink(request);
    m_fileSystem->ReleaseRequest(request);
}

void CFsWorker::StepFlush(CFsRequest* request) {
    m_lock.Leave();
    int32_t result;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        platform::ScopedCriticalSection holdFile(request->file->lock);
        if (!request->file->file.IsOpen())
            result = FS_ERR_SYSTEM;
        else
            result = FsResultFromWin32Error(request->file->file.Flush());
    }
    m_lock.Enter();
    m_streamHandle = 0;
    Finish(request, result == FS_OK ? FS_STATE_IDLE : FS_STATE_FAILED, result);
}

void CFsWorker::StepTransfer(CFsRequest* request, bool write) {
    const int64_t result = TransferChunk(request, write);
    if (result > 0) {
        const uint32_t limit = write ? m_sizes.writeBurst : m_sizes.readBurst;
        // With a limit of 10, the tenth chunk in a row sends the request behind others of its
        // priority.
        if (m_burstCount >= limit) {
            const int32_t q = request->queuedPriority;
            if (q >= 0 && (request->queuePrev != nullptr || request->queueNext != nullptr)) {
                // Another request of the same priority waits: it takes its turn.
                Unlink(request);
                Append(request, static_cast<uint32_t>(q));
            } else {
                // Alone in its queue, it starts a new burst; otherwise the count would stay over
                // the limit and the next arrival would displace it after one chunk.
                m_burstCount = 0;
            }
        }
    } else if (result == 0) {
        Finish(request, FS_STATE_IDLE, 0);
    } else {
        Finish(request, FS_STATE_FAILED, static_cast<int32_t>(result));
    }
}

// Moves one chunk and returns the bytes still left, 0 when the transfer is complete, or a negative
// error. Reading 0x180000 bytes from the file in chunks of 0x80000 returns 0x100000, then 0x80000,
// then 0. The buffer must stay valid until the request finishes.
int64_t CFsWorker::TransferChunk(CFsRequest* request, bool write) {
    uint64_t chunk;
    uint8_t* buffer;
    uint64_t fileOffset;
    uint64_t remaining;
    FS_HANDLE handle;
    bool useBlockCache;
    std::u16string cacheName;
    CFsOpenFile* record;
    const FsChunkObserver observer = m_observer;
    void* const observerUser = m_observerUser;
    {
        platform::ScopedCriticalSection holdRequest(request->lock);
        if (request->state == FS_STATE_CANCELLING)
            return FS_ERR_CANCELLED;
        record = request->file;
        {
            platform::ScopedCriticalSection holdFile(record->lock);
            if (!record->file.IsOpen())
                return FS_ERR_SYSTEM;
        }
        // Continuing means that the same handle picks up where the last chunk ended; another
        // handle or a changed position restarts the burst at 1.
        const bool continuing = request->handle == m_streamHandle && request->position == m_streamPosition;
        if (write)
            chunk = continuing ? m_sizes.nextWrite : m_sizes.firstWrite;
        else
            chunk = continuing ? m_sizes.nextRead : m_sizes.firstRead;
        m_burstCount = continuing ? m_burstCount + 1 : 1;
        m_streamHandle = request->handle;
        if (chunk == 0)
            return FS_ERR_NOT_WRITABLE;
        handle = request->handle;
        buffer = request->buffer;
        fileOffset = request->base + request->transferOffset;
        remaining = request->remaining;
        CFsBlockCache* cache = m_fileSystem->ActiveBlockCache();
        useBlockCache = (request->flags & FS_OPEN_BLOCK_CACHE) != 0 && cache != nullptr;
        if (useBlockCache)
            cacheName = m_fileSystem->NativeName(record);
    }

    m_lock.Leave();
    CFsBlockCache* cache = useBlockCache ? m_fileSystem->ActiveBlockCache() : nullptr;
    uint64_t moved = 0;
    int32_t failure = FS_OK;
    // A hit has to cover all that remains, not merely one chunk, and then ends the transfer in
    // this step without calling the observer. After a miss, bytes that Read left in the buffer are
    // overwritten from the file.
    if (!write && cache != nullptr && remaining > 0 &&
        cache->Read(cacheName, fileOffset, buffer, remaining) == remaining) {
        moved = remaining;  // every byte was cached: the file is not touched
    } else {
        const uint64_t n = std::min(chunk, remaining);
        size_t done = 0;
        {
            // Held through the transfer because windows share this record; the request's own lock
            // stays free, so a cancel can be marked meanwhile.
            platform::ScopedCriticalSection holdFile(record->lock);
            const uint32_t error = write ? record->file.WriteAt(fileOffset, buffer, n, &done)
                                         : record->file.ReadAt(fileOffset, buffer, n, &done);
            if (error != platform::ERROR_SUCCESS) {
                record->file.Close();  // later transfers on this file give -28
                failure = FsResultFromWin32Error(error);
            } else if (done < n) {
                // Reading past the end of the file counts as a failure, so lengths must be clipped
                // before queuing.
                record->file.Close();
                failure = FS_ERR_SHORT_TRANSFER;
            }
            if (write && fileOffset + done > record->size)
                record->size = fileOffset + done;
        }
        if (cache != nullptr && done > 0 && (write || failure == FS_OK))
            cache->Store(cacheName, fileOffset, buffer, done, write);
        // A failed read counts as nothing moved, while a failed write still counts the bytes that
        // were written.
        moved = (failure == FS_OK || write) ? done : 0;
        if (observer != nullptr)
            observer(observerUser, handle, fileOffset, done, write);
    }
    m_lock.Enter();

    platform::ScopedCriticalSection holdRequest(request->lock);
    // The size counts from `base`, so only the transfer offset enters: 0x100 + 0x80 raises a size
    // of 0x140 to 0x180.
    if (write && request->transferOffset + moved > request->size)
        request->size = request->transferOffset + moved;
    request->position += moved;
    request->remaining -= moved;
    m_streamPosition = request->position;
    if (failure != FS_OK)
        return failure;
    // Tested before the cancel mark: a transfer whose last byte has moved ends as a success.
    if (request->remaining == 0) {
        request->buffer = nullptr;
        return 0;
    }
    if (request->state == FS_STATE_CANCELLING)
        return FS_ERR_CANCELLED;
    request->buffer += moved;
    request->transferOffset += moved;
    return static_cast<int64_t>(request->remaining);
}

}  // namespace plume
