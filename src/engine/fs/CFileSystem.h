#pragma once
#include "engine/fs/CFsBlockCache.h"
#include "engine/fs/CFsContentCache.h"
#include "engine/fs/FileSystemTypes.h"
#include "engine/fs/S_FS_CONFIG.h"
#include "platform/base/CriticalSection.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plume {

class CFsWorker;
struct CFsMountPoint;
struct CFsOpenFile;
struct CFsRequest;

// The engine's file system: asynchronous, prioritised access to files named through mounts (device names
// that stand for drives). Each open file is served by the worker of its device class; every call returns
// at once or waits for the worker, as the caller chooses. It is built inside one buffer with fixed numbers
// of open-file and mount slots and allocates nothing of its own afterwards.
//
// Handles name a request slot by its index (low 32 bits) and the sequence number it was issued with (high
// 32 bits, never 0). A handle is looked up only by range-checking its index and comparing the value the
// slot holds, so a stale, forged or "all bits set" handle is answered with -16 and never followed.
class CFileSystem {
public:
    static uint32_t GetRequiredSize(const S_FS_CONFIG& config);
    // Builds and starts the file system in the buffer. 0, or a result code with nothing left behind.
    static int32_t Create(CFileSystem** out, const S_FS_CONFIG& config, void* buffer, uint32_t bufferSize);
    // Stops the workers and tears everything down; returns the buffer for the caller to free. Work still
    // queued is cancelled first, and a worker's lock and event are only destroyed after its thread ended.
    void* Shutdown();

    // Paths and names are multibyte strings in the file system's code page (UTF-8 on this system).
    int32_t Mount(const char* nativeRoot, const char* deviceName);
    int32_t Open(const char* path, uint32_t flags, uint32_t priority, FS_HANDLE* out, uint32_t reserved, bool async);
    int32_t OpenRange(FS_HANDLE parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority,
                      FS_HANDLE* out);
    int32_t Close(FS_HANDLE* handle, bool async);
    int32_t ForceClose(FS_HANDLE handle);
    int32_t Cancel(FS_HANDLE handle, bool async);
    // Transfers are limited to what the 32-bit byte count can report; larger sizes give -1.
    int32_t Read(FS_HANDLE handle, void* buffer, uint64_t size, uint32_t* done, bool async);
    int32_t ReadAt(FS_HANDLE handle, uint64_t offset, void* buffer, uint64_t size, uint32_t* done, bool async);
    int32_t Write(FS_HANDLE handle, const void* buffer, uint64_t size, uint32_t* done, bool async);
    int32_t Flush(FS_HANDLE handle, bool async);
    int32_t Seek(FS_HANDLE handle, int64_t offset, int origin, int64_t* newPosition, bool allowPastEnd);
    int32_t Wait(FS_HANDLE handle, int32_t* state);
    int32_t GetRequestState(FS_HANDLE handle, int32_t* error);
    int32_t ClearError(FS_HANDLE handle);
    int32_t SetPriority(FS_HANDLE handle, uint32_t priority);
    uint32_t GetPriority(FS_HANDLE handle);
    uint64_t GetSize(FS_HANDLE handle);
    uint64_t GetPosition(FS_HANDLE handle);
    int32_t GetHandleInfo(FS_HANDLE handle, S_FS_FILE_INFO* out);
    int32_t GetFileInfo(const char* path, S_FS_FILE_INFO* out);
    int32_t Delete(const char* path);
    int32_t GetCachedData(FS_HANDLE handle, S_FS_CACHED_DATA* out, uint32_t flags);

    // The worker of a device class (null when not configured), for diagnostics and tests.
    CFsWorker* GetWorker(int deviceClass) { return (deviceClass >= 0 && deviceClass < 3) ? m_workers[deviceClass] : nullptr; }
    CFsBlockCache* ActiveBlockCache() { return m_blockCache.IsActive() ? &m_blockCache : nullptr; }
    const S_FS_CONFIG& GetConfig() const { return m_config; }

private:
    friend class CFsWorker;

    CFileSystem(const S_FS_CONFIG& config, void* buffer);
    ~CFileSystem() = default;
    int32_t Start(uint8_t* area, uint32_t areaSize);
    void Teardown();
    void MountCurrentDrive();
    int32_t MountWide(std::u16string_view nativeRoot, std::u16string_view deviceName);

    struct Resolved {
        CFsMountPoint* mount = nullptr;
        std::u16string relativePath;
    };
    int32_t ResolvePath(std::u16string_view path, Resolved* out);
    int32_t ResolveNative(std::u16string_view path, Resolved* out);
    int32_t ResolveForOpen(std::u16string_view path, uint32_t flags, Resolved* out);
    CFsWorker* WorkerForDriveType(uint32_t driveType, int32_t* error);
    CFsMountPoint* FindMount(std::u16string_view deviceName);

    // The live request a handle names, with its lock entered; null for a stale or unknown handle.
    CFsRequest* LockRequest(FS_HANDLE handle);
    void RegisterWithMount(CFsRequest* request, CFsMountPoint* mount);
    void UnregisterFromMount(CFsRequest* request);
    void ReleaseRequest(CFsRequest* request);
    FS_HANDLE IssueHandle(const CFsRequest* request);
    // Leaves the root lock while waiting for the request to become idle.
    void WaitDone(CFsRequest* request);
    // Queues a request on its worker; a refused request is marked failed and done. False when refused.
    bool Submit(CFsWorker* worker, CFsRequest* request);
    // Waits for a queued transfer or flush and gives its result.
    int32_t WaitForResult(FS_HANDLE handle, CFsRequest* request);
    int32_t QueueTransfer(FS_HANDLE handle, bool write, bool atPosition, uint64_t offset, void* buffer,
                          uint64_t size, uint32_t* done, bool async);
    std::u16string NativeName(const CFsOpenFile* record) const;
    uint32_t DriveClassOf(const CFsWorker* worker) const;
    bool ToWide(const char* text, std::u16string* out) const;
    bool ToMultibyte(std::u16string_view text, char* out, size_t size) const;

    S_FS_CONFIG m_config;
    bool m_started = false;
    CFsOpenFile* m_files = nullptr;
    uint32_t m_fileCount = 0;
    CFsRequest* m_requests = nullptr;
    uint32_t m_requestCount = 0;
    CFsMountPoint* m_mounts = nullptr;
    uint32_t m_mountCount = 0;
    CFsMountPoint* m_freeMounts = nullptr;
    CFsMountPoint* m_mounted = nullptr;
    CFsWorker* m_workers[3] = {};
    bool m_slashStyle = false;
    bool m_nativePaths = false;
    CFsMountPoint* m_defaultMount = nullptr;
    CFsBlockCache m_blockCache;
    CFsContentCache m_contentCache;
    void* m_buffer;
    platform::CriticalSection m_rootLock;
};

}  // namespace plume
