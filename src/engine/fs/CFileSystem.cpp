/*
 * Runs file access for mounted devices and native paths on worker threads, inside one block of
 * memory the caller supplies. Create places the object, its caches and its tables of open files,
 * requests, mounts and workers in that block, and Shutdown takes them apart and hands the block
 * back. A queued step sets a request's state, resets its done event, submits it to the mount's
 * worker and, unless asynchronous, waits for that event. Locks nest in one order: m_rootLock, then
 * a request's lock, then a mount's or file's lock.
 */
#include "engine/fs/CFileSystem.h"
#include "engine/system/ByteMath.h"

#include "engine/system/CDX9System.h"
#include "engine/fs/CFsMountPoint.h"
#include "engine/fs/CFsOpenFile.h"
#include "engine/fs/CFsRequest.h"
#include "engine/fs/CFsWorker.h"
#include "engine/fs/FsPath.h"
#include "platform/base/Clock.h"
#include "platform/files/Drives.h"
#include "platform/files/FileStatus.h"
#include "platform/files/HostPath.h"
#include "platform/files/TextConvert.h"
#include "platform/files/Win32Error.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace plume {
namespace {

constexpr uint32_t WORKER_BITS = FS_CONFIG_DISC_WORKER | FS_CONFIG_HARD_DISK_WORKER | FS_CONFIG_NETWORK_WORKER;
constexpr uint32_t WORKER_STACK_SIZE = 0x20000;

// Start advances its cursor by these same sizes, so the layout there and the sum in
// GetRequiredSize must change together.
template <class T>
uint64_t ArrayBytes(uint64_t count) { return RoundUp64(count * sizeof(T)); }

// Process-wide sequence of issued handles; 0 is skipped so that no live handle is ever 0.
std::atomic<uint32_t> g_handleSequence{1};

// Depends on the numeric order of the state constants: all from OPENING through CANCELLING count
// as a step still pending in a worker.
bool IsBusy(int32_t state) { return state >= FS_STATE_OPENING && state <= FS_STATE_CANCELLING; }

// The current drive gets a slot of its own, so mounting it does not use up one of the configured
// slots.
uint32_t MountTotal(const S_FS_CONFIG& config) {
    return config.mountSlots + ((config.flags & FS_CONFIG_MOUNT_CURRENT_DRIVE) ? 1u : 0u);
}

uint32_t WorkerCount(const S_FS_CONFIG& config) {
    return ((config.flags & FS_CONFIG_DISC_WORKER) ? 1u : 0u) + ((config.flags & FS_CONFIG_HARD_DISK_WORKER) ? 1u : 0u) +
           ((config.flags & FS_CONFIG_NETWORK_WORKER) ? 1u : 0u);
}

// 0 means the cache is switched off; Start then skips its Init and reserves no space.
uint64_t BlockCacheBytes(const S_FS_CONFIG& config) {
    return (config.flags & FS_CONFIG_BLOCK_CACHE) ? RoundUp64(config.blockCacheSize) + 64 : 0;
}

uint64_t ContentCacheBytes(const S_FS_CONFIG& config) {
    return (config.flags & FS_CONFIG_CONTENT_CACHE)
               ? RoundUp64(uint64_t{config.contentCacheEntries} * CFsContentCache::ENTRY_SIZE) + 128
               : 0;
}

// Works on its own copy, so a caller's path keeps its separators.
std::u16string WithSeparator(std::u16string text, char16_t from, char16_t to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

}  // namespace

// Every handle needs a request, including a window opened by OpenRange, and there are as many
// requests as file records. So openFileSlots limits files and windows together.
uint32_t CFileSystem::GetRequiredSize(const S_FS_CONFIG& config) {
    // The sum is done in 64 bits so that large slot counts cannot wrap. The last 64 bytes are
    // spare room for aligning the start of the buffer.
    const uint64_t size = ArrayBytes<CFsOpenFile>(config.openFileSlots) + ArrayBytes<CFsRequest>(config.openFileSlots) +
                          ArrayBytes<CFsMountPoint>(MountTotal(config)) +
                          WorkerCount(config) * RoundUp64(sizeof(CFsWorker)) + BlockCacheBytes(config) +
                          ContentCacheBytes(config) + RoundUp64(sizeof(CFileSystem)) + 64;
    // A size that does not fit becomes UINT32_MAX, which Create refuses.
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// Only stores its arguments; whatever can fail is left to Start, which can return a result.
CFileSystem::CFileSystem(const S_FS_CONFIG& config, void* buffer) : m_config(config), m_buffer(buffer) {}

// On success the object lives inside the buffer, which must stay valid until Shutdown returns it.
// On failure *out is not written and the buffer is the caller's again.
int32_t CFileSystem::Create(CFileSystem** out, const S_FS_CONFIG& config, void* buffer, uint32_t bufferSize) {
    if (out == nullptr || buffer == nullptr || bufferSize < GetRequiredSize(config) ||
        GetRequiredSize(config) == UINT32_MAX)
        return FS_ERR_BAD_ARGUMENT;
    if (config.openFileSlots < 1 || MountTotal(config) < 1 || (config.flags & WORKER_BITS) == 0 ||
        config.workerPriority < -2 || config.workerPriority > 2)
        return FS_ERR_BAD_ARGUMENT;
    // Refuses while the system already holds a file system. Create does not register the new one
    // there itself.
    CDX9System* system = CDX9System::GetInstance();
    if (system != nullptr && system->GetFileSystem() != nullptr)
        return FS_ERR_HAS_FILE_SYSTEM;

    const uintptr_t start = reinterpret_cast<uintptr_t>(buffer);
    // Rounds up to a 64-byte boundary: a buffer at 0x1010 gives a root at 0x1040. At most 63 bytes
    // are lost, which the spare 64 in GetRequiredSize cover.
    const uintptr_t root = (start + 63) & ~uintptr_t{63};
    auto* fileSystem = new (reinterpret_cast<void*>(root)) CFileSystem(config, buffer);
    auto* area = reinterpret_cast<uint8_t*>(root + RoundUp64(sizeof(CFileSystem)));
    const int32_t result = fileSystem->Start(area, static_cast<uint32_t>(start + bufferSize - reinterpret_cast<uintptr_t>(area)));
    // Start can fail after some workers are already running, so the same Teardown as in Shutdown
    // undoes the part that was built.
    if (result != FS_OK) {
        {
            // The inner scope leaves the lock before the destructor below destroys it.
            platform::ScopedCriticalSection hold(fileSystem->m_rootLock);
            fileSystem->Teardown();
        }
        fileSystem->~CFileSystem();
        return result;
    }
    *out = fileSystem;
    return FS_OK;
}

// Carves the area into caches, file records, requests, mounts and workers, in that order, then
// starts the threads. On failure it returns at once and leaves the cleaning up to Create.
int32_t CFileSystem::Start(uint8_t* area, uint32_t /*areaSize*/) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (m_started)
        return FS_ERR_ALREADY_STARTED;
    uint8_t* cursor = area;
    if (const uint64_t bytes = BlockCacheBytes(m_config)) {
        m_blockCache.Init(cursor, static_cast<uint32_t>(bytes));  // too small an area leaves it off
        cursor += bytes;
    }
    if (const uint64_t bytes = ContentCacheBytes(m_config)) {
        m_contentCache.Init(cursor, static_cast<uint32_t>(bytes), m_config.contentCacheEntries);
        cursor += bytes;
    }

    // Each count is set only after its array is constructed, so Teardown destroys no element that
    // was never built.
    m_files = reinterpret_cast<CFsOpenFile*>(cursor);
    for (uint32_t i = 0; i < m_config.openFileSlots; ++i)
        new (&m_files[i]) CFsOpenFile();
    m_fileCount = m_config.openFileSlots;
    cursor += ArrayBytes<CFsOpenFile>(m_fileCount);

    m_requests = reinterpret_cast<CFsRequest*>(cursor);
    for (uint32_t i = 0; i < m_config.openFileSlots; ++i) {
        CFsRequest* request = new (&m_requests[i]) CFsRequest();
        // The index becomes the low half of each handle issued for this slot; LockRequest uses it
        // to find the slot again.
        request->index = i;
    }
    m_requestCount = m_config.openFileSlots;
    cursor += ArrayBytes<CFsRequest>(m_requestCount);

    m_mounts = reinterpret_cast<CFsMountPoint*>(cursor);
    m_mountCount = MountTotal(m_config);
    // Counting down while pushing at the head leaves the free list in ascending order: with 3
    // slots it pushes 2, 1, 0 and mount 0 is handed out first.
    for (uint32_t i = m_mountCount; i-- > 0;) {
        CFsMountPoint* mount = new (&m_mounts[i]) CFsMountPoint();
        mount->index = i;
        mount->next = m_freeMounts;
        m_freeMounts = mount;
    }
    cursor += ArrayBytes<CFsMountPoint>(m_mountCount);

    // Flag bit n switches on the worker of device class n, so the three worker flags and the class
    // numbers must keep the same order.
    for (int deviceClass = 0; deviceClass < 3; ++deviceClass) {
        if ((m_config.flags & (1u << deviceClass)) == 0)
            continue;
        m_workers[deviceClass] = new (cursor) CFsWorker(this, deviceClass);
        cursor += RoundUp64(sizeof(CFsWorker));
        // The pointer is stored before Start runs, so a worker that fails to start is still found
        // and destroyed by Teardown.
        const int32_t result = m_workers[deviceClass]->Start(m_config.workerPriority, WORKER_STACK_SIZE);
        if (result != FS_OK)
            return result;
    }

    m_slashStyle = (m_config.flags & FS_CONFIG_SLASH_DEVICE_NAMES) != 0;
    m_nativePaths = (m_config.flags & FS_CONFIG_NATIVE_PATHS) != 0;
    // Must come before MountCurrentDrive, because MountWide refuses to work while this is false;
    // the slash style must be known by then too.
    m_started = true;
    if (m_config.flags & FS_CONFIG_MOUNT_CURRENT_DRIVE)
        MountCurrentDrive();
    return FS_OK;
}

// Destroys the object it is called on, so no member may be touched after it. The buffer pointer is
// read first because the object holding it is gone by the return.
void* CFileSystem::Shutdown() {
    void* buffer = m_buffer;
    {
        // The scope ends before the destructor call so that the lock is not destroyed while it is
        // held.
        platform::ScopedCriticalSection hold(m_rootLock);
        Teardown();
    }
    this->~CFileSystem();
    return buffer;
}

// Needs m_rootLock held. Threads stop first, then requests let go of their files, and only then
// are the tables destroyed, since workers use requests and requests point at records and mounts.
void CFileSystem::Teardown() {
    // From here on Open, OpenRange and the mount calls are refused.
    m_started = false;
    // Work still queued is cancelled and drained before a worker stops; a worker is never destroyed while
    // its thread runs.
    for (CFsWorker* worker : m_workers) {
        // Classes without a worker, and those Start did not reach, are null.
        if (worker == nullptr)
            continue;
        while (worker->Stop() == FS_ERR_BUSY) {
            worker->CancelQueued();
            platform::Sleep(1);
        }
    }
    for (uint32_t i = 0; i < m_requestCount; ++i) {
        // Releasing a live request also takes it off its mount's list and closes the OS file with
        // its last user, which needs the records and mounts still alive.
        platform::ScopedCriticalSection hold(m_requests[i].lock);
        if (m_requests[i].handle != 0)
            ReleaseRequest(&m_requests[i]);
    }
    for (uint32_t i = 0; i < m_requestCount; ++i)
        m_requests[i].~CFsRequest();
    for (uint32_t i = 0; i < m_fileCount; ++i)
        m_files[i].~CFsOpenFile();
    for (uint32_t i = 0; i < m_mountCount; ++i)
        m_mounts[i].~CFsMountPoint();
    // Taken by reference so that the array entry itself is cleared.
    for (CFsWorker*& worker : m_workers) {
        if (worker != nullptr)
            worker->~CFsWorker();
        worker = nullptr;
    }
    m_blockCache.Term();
    m_contentCache.Term();
    // With no requests left, LockRequest turns down every handle.
    m_requestCount = m_fileCount = m_mountCount = 0;
    m_requests = nullptr;
    m_files = nullptr;
    m_mounts = nullptr;
    m_freeMounts = m_mounted = m_defaultMount = nullptr;
}

// ---- names and mounts ----

bool CFileSystem::ToWide(const char* text, std::u16string* out) const {
    // The "ANSI" code page of this system is the host's, UTF-8, so both settings of 0x200000 read UTF-8.
    return text != nullptr && platform::Utf8ToUtf16(text, out);
}

// Refuses rather than truncates: the text and its closing zero must both fit, so an 8-byte field
// takes at most 7 bytes. On failure out is not written.
bool CFileSystem::ToMultibyte(std::u16string_view text, char* out, size_t size) const {
    std::string bytes;
    if (!platform::Utf16ToUtf8(text, &bytes) || bytes.size() >= size)
        return false;
    std::memcpy(out, bytes.c_str(), bytes.size() + 1);
    return true;
}

// Returns null with *error set either for a drive type it does not know or for a class whose
// worker is not configured; on success *error is left alone.
CFsWorker* CFileSystem::WorkerForDriveType(uint32_t driveType, int32_t* error) {
    int deviceClass;
    switch (driveType) {
    // Removable drives and RAM disks share the hard-disk worker.
    case platform::DRIVE_REMOVABLE:
    case platform::DRIVE_FIXED:
    case platform::DRIVE_RAMDISK: deviceClass = FS_DEVICE_HARD_DISK; break;
    case platform::DRIVE_REMOTE: deviceClass = FS_DEVICE_NETWORK; break;
    case platform::DRIVE_CDROM: deviceClass = FS_DEVICE_DISC; break;
    default: *error = FS_ERR_UNRESOLVED; return nullptr;
    }
    if (m_workers[deviceClass] == nullptr) {
        *error = FS_ERR_NO_WORKER;
        return nullptr;
    }
    return m_workers[deviceClass];
}

// Derived from the worker and not from the drive, so a removable drive is reported as fixed and a
// network drive as unknown.
uint32_t CFileSystem::DriveClassOf(const CFsWorker* worker) const {
    switch (worker->GetDeviceClass()) {
    case FS_DEVICE_DISC: return FS_DRIVE_CDROM;
    case FS_DEVICE_HARD_DISK: return FS_DRIVE_FIXED;
    default: return FS_DRIVE_UNKNOWN;
    }
}

// Walks the newest mount first, as MountWide adds at the head. The caller holds m_rootLock, which
// protects the list.
CFsMountPoint* CFileSystem::FindMount(std::u16string_view deviceName) {
    for (CFsMountPoint* mount = m_mounted; mount != nullptr; mount = mount->next)
        if (DeviceNamesEqual(FieldView(mount->deviceName), deviceName, m_slashStyle))
            return mount;
    return nullptr;
}

// Converts the names under the lock and leaves the other checks to MountWide, which
// MountCurrentDrive calls directly.
int32_t CFileSystem::Mount(const char* nativeRoot, const char* deviceName) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    if (nativeRoot == nullptr || deviceName == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    std::u16string root, name;
    if (!ToWide(nativeRoot, &root) || !ToWide(deviceName, &name))
        return FS_ERR_NAME;
    return MountWide(root, name);
}

// Needs m_rootLock held. Every check runs before a slot leaves the free list, so a refused mount
// changes nothing.
int32_t CFileSystem::MountWide(std::u16string_view nativeRoot, std::u16string_view deviceName) {
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    // The root must begin with a drive, as in D:\data; network paths starting with two backslashes
    // and relative paths are refused.
    if (nativeRoot.size() < 2 || nativeRoot[1] != u':')
        return FS_ERR_UNRESOLVED;
    if (!IsValidDeviceName(deviceName, m_slashStyle))
        return FS_ERR_BAD_ARGUMENT;
    // A length equal to the field size is refused too, which leaves room for the closing zero.
    if (deviceName.size() >= FS_DEVICE_UNITS || nativeRoot.size() >= FS_PATH_UNITS)
        return FS_ERR_NAME;
    if (FindMount(deviceName) != nullptr)
        return FS_ERR_ALREADY_MOUNTED;
    // The drive type is asked for the bare root: D:\data\x is looked up as D:\, so only the drive
    // letter chooses the worker.
    const char16_t driveRoot[] = {nativeRoot[0], u':', u'\\'};
    int32_t error = FS_OK;
    CFsWorker* worker = WorkerForDriveType(platform::GetDriveType(std::u16string_view(driveRoot, 3)), &error);
    if (worker == nullptr)
        return error;
    if (m_freeMounts == nullptr)
        return FS_ERR_NO_MOUNT_SLOT;
    CFsMountPoint* mount = m_freeMounts;
    platform::ScopedCriticalSection holdMount(mount->lock);
    // Must read next before the mount is linked into m_mounted below, which overwrites it.
    m_freeMounts = mount->next;
    CopyToField(deviceName, mount->deviceName, FS_DEVICE_UNITS);
    CopyToField(nativeRoot, mount->nativeRoot, FS_PATH_UNITS);
    // Empty means the root of the mount; relative paths start there until a current directory is
    // set.
    mount->currentDirectory[0] = 0;
    mount->worker = worker;
    mount->userValue = 0;
    mount->next = m_mounted;
    m_mounted = mount;
    // With colon names the first mount serves paths that name no device. In slash style only
    // MountCurrentDrive sets a default.
    if (!m_slashStyle && m_defaultMount == nullptr)
        m_defaultMount = mount;
    return FS_OK;
}

// Does its best and reports nothing: if any step fails, the file system still starts, perhaps
// without a default mount or with the drive's root as its current directory.
void CFileSystem::MountCurrentDrive() {
    std::u16string current;
    if (platform::GetCurrentDirectory(&current) != platform::ERROR_SUCCESS || current.size() < 2)
        return;
    // For C:\game the drive is C: and the device is C:, or /C in slash style.
    const std::u16string drive = current.substr(0, 2);
    const std::u16string device = m_slashStyle ? std::u16string{u'/', current[0]} : drive;
    if (MountWide(drive, device) != FS_OK)
        return;
    CFsMountPoint* mount = FindMount(device);
    // Rewrites the directory in the form ResolvePath expects: in slash style C:\game becomes
    // /C/game.
    const std::u16string directory = m_slashStyle ? device + WithSeparator(current.substr(2), u'\\', u'/') : current;
    Resolved resolved;
    // Accepts the directory only if it resolves to the mount just made.
    if (mount == nullptr || ResolvePath(directory, &resolved) != FS_OK || resolved.mount != mount)
        return;
    std::u16string relative = resolved.relativePath;
    // The stored directory carries no trailing slash, so the root itself is kept as an empty
    // string.
    if (!relative.empty() && relative.back() == u'/')
        relative.pop_back();
    CopyToField(relative, mount->currentDirectory, FS_PATH_UNITS);
    m_defaultMount = mount;
}

// Finds the mount for a path and the path below it. Slash style compares the start of the whole
// normalized path with the device names; otherwise a name ending in a colon picks the mount. Needs
// m_rootLock held.
int32_t CFileSystem::ResolvePath(std::u16string_view path, Resolved* out) {
    auto isSeparator = [](char16_t c) { return c == u'/' || c == u'\\'; };
    // Two leading backslashes mean a network path, which belongs to no mount; ResolveNative can
    // take it.
    if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\')
        return FS_ERR_UNRESOLVED;
    if (!m_slashStyle) {
        CFsMountPoint* mount = m_defaultMount;
        std::u16string_view rest = path;
        const size_t colon = path.find(u':');
        // The colon stays part of the name: D:data\a.bin looks up D: and leaves data\a.bin,
        // relative to that mount's current directory.
        if (colon != std::u16string_view::npos) {
            mount = FindMount(path.substr(0, colon + 1));
            rest = path.substr(colon + 1);
        }
        if (mount == nullptr)
            return FS_ERR_UNRESOLVED;
        // A leading separator makes the path absolute within the mount, so the current directory
        // is left out.
        const std::u16string_view base =
            (!rest.empty() && isSeparator(rest[0])) ? std::u16string_view() : FieldView(mount->currentDirectory);
        const int32_t result = NormalizeFsPath(base, rest, &out->relativePath);
        if (result != FS_OK)
            return result;
        out->mount = mount;
        return FS_OK;
    }
    std::u16string full;
    int32_t result;
    if (!path.empty() && isSeparator(path[0])) {
        result = NormalizeFsPath(std::u16string_view(), path, &full);
    } else {
        if (m_defaultMount == nullptr)
            return FS_ERR_UNRESOLVED;
        // The device name is put in front so that relative paths go through the same search: /C
        // with directory /game turns a.bin into /C/game/a.bin.
        const std::u16string base =
            std::u16string(FieldView(m_defaultMount->deviceName)) + std::u16string(FieldView(m_defaultMount->currentDirectory));
        result = NormalizeFsPath(base, path, &full);
    }
    if (result != FS_OK)
        return result;
    // A bare root names no device.
    if (full.empty() || full == u"/")
        return FS_ERR_UNRESOLVED;
    for (CFsMountPoint* mount = m_mounted; mount != nullptr; mount = mount->next) {
        const std::u16string_view name = FieldView(mount->deviceName);
        // The character after the name must be a slash or the end, or a mount called /data would
        // also claim /database/x. The remainder is therefore empty or starts with a slash.
        if (full.compare(0, name.size(), name) == 0 && (full.size() == name.size() || full[name.size()] == u'/')) {
            out->mount = mount;
            out->relativePath = full.substr(name.size());
            return FS_OK;
        }
    }
    return FS_ERR_UNRESOLVED;
}

// Resolves a host-style path without any mount the user made; the mount returned is the worker's
// own native one.
int32_t CFileSystem::ResolveNative(std::u16string_view path, Resolved* out) {
    int32_t error = FS_OK;
    CFsWorker* worker;
    std::u16string full;
    if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
        // A network path goes straight to the network worker, with no drive letter to look up.
        worker = m_workers[FS_DEVICE_NETWORK];
        if (worker == nullptr)
            return FS_ERR_NO_WORKER;
        full = path;
    } else {
        // Makes the path absolute first; fewer than 3 characters cannot hold a drive root such as
        // C:\.
        if (platform::GetFullPathName(path, &full) != platform::ERROR_SUCCESS || full.size() < 3)
            return FS_ERR_UNRESOLVED;
        const uint32_t type = platform::GetDriveType(std::u16string_view(full).substr(0, 3));
        // The Win32 values for an unknown drive and a missing root lie below DRIVE_REMOVABLE, so
        // the range check drops both.
        if (type < platform::DRIVE_REMOVABLE || type > platform::DRIVE_RAMDISK)
            return FS_ERR_UNRESOLVED;
        worker = WorkerForDriveType(type, &error);
        if (worker == nullptr)
            return error;
    }
    if (full.size() >= FS_PATH_UNITS)
        return FS_ERR_NAME;
    out->mount = &worker->NativeMount();
    // Keeps the entire path, not a part below a root, with forward slashes because NativeName and
    // the path calls turn them back.
    out->relativePath = WithSeparator(full, u'\\', u'/');
    return FS_OK;
}

// Mounts are tried first unless the native flag is set. The fallback needs m_nativePaths and no
// FS_OPEN_MOUNTS_ONLY; its result then replaces the mount error.
int32_t CFileSystem::ResolveForOpen(std::u16string_view path, uint32_t flags, Resolved* out) {
    if (flags & FS_OPEN_NATIVE_PATH)
        return ResolveNative(path, out);
    const int32_t result = ResolvePath(path, out);
    if (result != FS_OK && m_nativePaths && (flags & FS_OPEN_MOUNTS_ONLY) == 0)
        return ResolveNative(path, out);
    return result;
}

// Root D:\data and path /a/b.bin give D:\data\a\b.bin. The record must have a mount, so call it
// only while the record is in use.
std::u16string CFileSystem::NativeName(const CFsOpenFile* record) const {
    return std::u16string(FieldView(record->mount->nativeRoot)) + WithSeparator(std::u16string(FieldView(record->path)), u'/', u'\\');
}

// ---- requests and handles ----

FS_HANDLE CFileSystem::IssueHandle(const CFsRequest* request) {
    // The high half is the sequence number and the low half the slot: sequence 3 for slot 5 gives
    // 0x0000000300000005. A reused slot gets a new sequence number, so old handles to it no longer
    // match.
    uint32_t sequence = g_handleSequence.fetch_add(1);
    if (sequence == 0)
        sequence = g_handleSequence.fetch_add(1);
    return (static_cast<FS_HANDLE>(sequence) << 32) | request->index;
}

// On success the request comes back with its lock entered, and the caller must leave it on every
// path. Null means the handle is stale or was never valid, and no lock is held.
CFsRequest* CFileSystem::LockRequest(FS_HANDLE handle) {
    const uint64_t index = handle & 0xFFFFFFFFu;
    if (handle == 0 || index >= m_requestCount)
        return nullptr;
    CFsRequest* request = &m_requests[index];
    request->lock.Enter();
    // Compared only under the lock, since the slot may have been released or reused.
    if (request->handle != handle) {
        request->lock.Leave();
        return nullptr;
    }
    return request;
}

// Adds the request at the head of the mount's list under the mount's lock. The request must not be
// on a list already.
void CFileSystem::RegisterWithMount(CFsRequest* request, CFsMountPoint* mount) {
    platform::ScopedCriticalSection hold(mount->lock);
    request->mount = mount;
    request->mountPrev = nullptr;
    request->mountNext = mount->requests;
    if (mount->requests != nullptr)
        mount->requests->mountPrev = request;
    mount->requests = request;
    ++mount->requestCount;
}

void CFileSystem::UnregisterFromMount(CFsRequest* request) {
    CFsMountPoint* mount = request->mount;
    // Cleared at the end of this method, so a second call does nothing.
    if (mount == nullptr)
        return;
    platform::ScopedCriticalSection hold(mount->lock);
    if (request->mountPrev != nullptr) request->mountPrev->mountNext = request->mountNext;
    else mount->requests = request->mountNext;
    if (request->mountNext != nullptr) request->mountNext->mountPrev = request->mountPrev;
    --mount->requestCount;
    request->mountPrev = request->mountNext = nullptr;
    request->mount = nullptr;
}

// Returns a slot to the free state and drops its share of the file record. It enters the request's
// lock itself, and some callers already hold it, so this counts on the lock being recursive.
void CFileSystem::ReleaseRequest(CFsRequest* request) {
    platform::ScopedCriticalSection hold(request->lock);
    UnregisterFromMount(request);
    if (CFsOpenFile* record = request->file) {
        platform::ScopedCriticalSection holdFile(record->lock);
        if (record->openCount > 0)
            --record->openCount;
        if (record->openCount == 0) {
            // The last user of the OS handle closes it (windows share their parent's).
            record->file.Close();
            record->kind = 0;
            record->flags = 0;
            record->path[0] = 0;
            record->size = 0;
            record->mount = nullptr;
        }
    }
    // A zero handle marks the slot as free for Open and OpenRange.
    request->handle = 0;
    request->kind = -1;
    request->error = 0;
    request->state = FS_STATE_FREE;
    request->priority = 2;
    request->flags = 0;
    request->file = nullptr;
    request->base = request->size = request->position = 0;
    request->window = false;
    request->buffer = nullptr;
    request->remaining = request->transferOffset = 0;
    // Lets anyone still waiting go on; they look the handle up again and find it stale.
    request->done.Set();
}

// Gives up m_rootLock while waiting so that other threads can use the file system. Enter with that
// lock held exactly once and no request lock held. Afterwards the request may have been closed or
// reused, so callers must look the handle up again.
void CFileSystem::WaitDone(CFsRequest* request) {
    m_rootLock.Leave();
    request->done.Wait();
    m_rootLock.Enter();
}

// Claims a file record and a request, fills them and queues the opening. An asynchronous call
// hands out the handle at once, even if the opening later fails; a synchronous one writes *out
// only on success.
int32_t CFileSystem::Open(const char* path, uint32_t flags, uint32_t priority, FS_HANDLE* out, uint32_t /*reserved*/,
                          bool async) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    if (path == nullptr || out == nullptr || priority > 7)
        return FS_ERR_BAD_ARGUMENT;
    std::u16string wide;
    if (!ToWide(path, &wide))
        return FS_ERR_NAME;
    Resolved resolved;
    if (const int32_t result = ResolveForOpen(wide, flags, &resolved); result != FS_OK)
        return result;
    if (resolved.relativePath.size() >= FS_PATH_UNITS)
        return FS_ERR_NAME;

    CFsOpenFile* record = nullptr;
    for (uint32_t i = 0; i < m_fileCount && record == nullptr; ++i) {
        platform::ScopedCriticalSection holdFile(m_files[i].lock);
        if (m_files[i].openCount == 0) {
            record = &m_files[i];
            // Marks the record as taken before its lock is left, so the search cannot give it out
            // twice.
            record->openCount = 1;  // claimed
        }
    }
    CFsRequest* request = nullptr;
    for (uint32_t i = 0; i < m_requestCount && record != nullptr && request == nullptr; ++i) {
        // The free request stays locked from here until it is fully set up.
        m_requests[i].lock.Enter();
        if (m_requests[i].handle == 0)
            request = &m_requests[i];  // kept locked
        else
            m_requests[i].lock.Leave();
    }
    if (record == nullptr || request == nullptr) {
        // A record without a request is useless, so the claim is undone.
        if (record != nullptr) {
            platform::ScopedCriticalSection holdFile(record->lock);
            record->openCount = 0;
        }
        return FS_ERR_NO_SLOT;
    }

    CFsWorker* worker = resolved.mount->worker;
    {
        platform::ScopedCriticalSection holdFile(record->lock);
        record->kind = 1;
        record->flags = flags;
        record->file.Close();
        CopyToField(resolved.relativePath, record->path, FS_PATH_UNITS);
        record->driveClass = DriveClassOf(worker);
        record->mount = resolved.mount;
        record->openCount = 1;
        record->size = 0;
    }
    // Sets request->mount, which later calls use to reach the worker.
    RegisterWithMount(request, resolved.mount);
    request->kind = 0;
    request->state = FS_STATE_FREE;
    request->priority = priority;
    request->flags = flags;
    request->file = record;
    request->base = request->size = request->position = 0;
    request->window = false;
    request->buffer = nullptr;
    request->remaining = request->transferOffset = 0;
    request->error = 0;
    // The slot is live from this moment.
    request->handle = IssueHandle(request);
    request->done.Set();
    // Copied now, because once the request's lock is left the slot may change.
    const FS_HANDLE handle = request->handle;

    // Checked after the setup, so ReleaseRequest can undo the record, the mount list and the
    // handle in one step.
    if ((flags & (FS_OPEN_READ | FS_OPEN_WRITE)) == 0) {
        request->lock.Leave();
        ReleaseRequest(request);
        return FS_ERR_BAD_ARGUMENT;
    }
    // A worker that cannot write, such as the disc's, refuses write access before anything is
    // queued.
    if ((flags & FS_OPEN_WRITE) && !worker->CanWrite()) {
        request->lock.Leave();
        ReleaseRequest(request);
        return FS_ERR_NOT_WRITABLE;
    }
    request->state = FS_STATE_OPENING;
    // Must come before Submit: a fast worker could otherwise signal completion first, and the late
    // reset would leave the wait hanging.
    request->done.Reset();
    request->lock.Leave();
    Submit(worker, request);  // a refused request is marked failed, which the wait below reports
    if (async) {
        *out = handle;
        return FS_OK;
    }
    WaitDone(request);
    CFsRequest* again = LockRequest(handle);
    // Another thread closed the handle during the wait.
    if (again == nullptr)
        return FS_ERR_FAILED;
    const int32_t state = again->state;
    const int32_t error = again->error;
    // Idle is the only state that means the file was opened.
    if (state == FS_STATE_IDLE) {
        again->lock.Leave();
        *out = handle;
        return FS_OK;
    }
    // A failed opening gives its slot back, so the caller has no handle to close. State and error
    // were copied above because this clears them.
    ReleaseRequest(again);
    again->lock.Leave();
    return state == FS_STATE_FAILED ? error : FS_ERR_FAILED;
}

// Makes a read-only window onto part of an open file. It shares the parent's file record, so
// nothing is queued and the handle is ready on return; the OS file stays open until the last
// sharer closes.
int32_t CFileSystem::OpenRange(FS_HANDLE parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority,
                               FS_HANDLE* out) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    if (out == nullptr || priority > 7)
        return FS_ERR_BAD_ARGUMENT;
    CFsOpenFile* record;
    CFsMountPoint* mount;
    uint64_t absolute = offset;
    {
        CFsRequest* request = LockRequest(parent);
        if (request == nullptr)
            return FS_ERR_STALE_HANDLE;
        record = request->file;
        mount = request->mount;
        const bool window = request->window;
        const uint64_t windowBase = request->base;
        const uint64_t windowSize = request->size;
        const int32_t kind = request->kind;
        // The fields needed are copied, so the parent's lock need not be held while the free
        // request is searched for.
        request->lock.Leave();
        if (record == nullptr || kind != 0)
            return FS_ERR_BAD_ARGUMENT;
        platform::ScopedCriticalSection holdFile(record->lock);
        if (record->kind != 1 || !record->file.IsOpen())
            return FS_ERR_BAD_ARGUMENT;
        if (window) {
            // Written as a subtraction so that offset + size cannot wrap.
            if (offset > windowSize || size > windowSize - offset)
                return FS_ERR_BAD_ARGUMENT;
            // Windows can nest. In a window at 1000 of 500 bytes, offset 100 with size 400 starts
            // at 1100 in the file, while size 401 is refused.
            absolute += windowBase;
        }
        if (absolute > record->size || size > record->size - absolute)
            return FS_ERR_BAD_ARGUMENT;
        if (flags & FS_OPEN_WRITE)
            return FS_ERR_NOT_WRITABLE;
        if ((flags & FS_OPEN_READ) == 0)
            return FS_ERR_BAD_ARGUMENT;
        // The parent file must have been opened for reading only.
        if ((record->flags & (FS_OPEN_READ | FS_OPEN_WRITE)) != FS_OPEN_READ)
            return FS_ERR_NOT_READABLE;
    }
    CFsRequest* request = nullptr;
    for (uint32_t i = 0; i < m_requestCount && request == nullptr; ++i) {
        m_requests[i].lock.Enter();
        if (m_requests[i].handle == 0)
            request = &m_requests[i];
        else
            m_requests[i].lock.Leave();
    }
    if (request == nullptr)
        return FS_ERR_NO_SLOT;
    {
        platform::ScopedCriticalSection holdFile(record->lock);
        // Checked again, since the record's lock was left after the first check.
        if (record->kind != 1 || !record->file.IsOpen() || record->openCount == 0) {
            request->lock.Leave();
            return FS_ERR_BAD_ARGUMENT;
        }
        // This share keeps the OS file open even when the parent handle is closed first.
        ++record->openCount;
    }
    RegisterWithMount(request, mount);
    request->kind = 0;
    // With the write flags gone, QueueTransfer and Flush refuse to write through a window.
    request->flags = flags & ~(FS_OPEN_WRITE | FS_OPEN_CREATE | FS_OPEN_KEEP);
    request->priority = priority;
    request->file = record;
    // base is the place in the whole file; position and size count within the window.
    request->base = absolute;
    request->size = size;
    request->position = 0;
    request->window = true;
    request->buffer = nullptr;
    request->remaining = request->transferOffset = 0;
    request->error = 0;
    request->state = FS_STATE_IDLE;
    request->handle = IssueHandle(request);
    request->done.Set();
    *out = request->handle;
    request->lock.Leave();
    return FS_OK;
}

// Closes at once or queues the closing. *handle becomes 0 when the slot is known to be released;
// an asynchronous close that was queued leaves it unchanged.
int32_t CFileSystem::Close(FS_HANDLE* handle, bool async) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (handle == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    CFsRequest* request = LockRequest(*handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    const int32_t state = request->state;
    // A pending step must end or be cancelled first; ForceClose does both.
    if (IsBusy(state)) {
        request->lock.Leave();
        return FS_ERR_BUSY;
    }
    bool shared = false;
    if (CFsOpenFile* record = request->file) {
        platform::ScopedCriticalSection holdFile(record->lock);
        // Two or more users means the OS file stays open after this close.
        shared = record->openCount >= 2;
    }
    CFsWorker* worker = request->mount->worker;
    if (state == FS_STATE_FREE || shared || !worker->CanWrite()) {
        // Nothing to queue: a window or a shared record only drops its share, and a worker that cannot
        // write (the disc's) has its files closed at once on the calling thread.
        ReleaseRequest(request);
        request->lock.Leave();
        *handle = 0;
        return FS_OK;
    }
    request->state = FS_STATE_CLOSING;
    request->done.Reset();
    request->lock.Leave();
    // A refused close leaves the request in the failed state and the handle still valid.
    if (!Submit(worker, request))
        return FS_ERR_FAILED;
    if (async)
        return FS_OK;
    // Kept by value, because m_rootLock is released during the wait and the caller's variable
    // could change.
    const FS_HANDLE value = *handle;
    WaitDone(request);
    CFsRequest* again = LockRequest(value);
    // A handle that no longer matches means the slot was released, which is how a successful close
    // shows.
    if (again == nullptr) {
        *handle = 0;
        return FS_OK;
    }
    // A slot that still exists means the close did not finish, whatever its state.
    const int32_t result = again->state == FS_STATE_FAILED ? again->error : FS_ERR_FAILED;
    again->lock.Leave();
    return result;
}

// Repeats until the handle is gone: it cancels a pending step, waits for it, then closes. If the
// close itself fails, the slot is released anyway. Only a handle that was stale from the start is
// reported as an error.
int32_t CFileSystem::ForceClose(FS_HANDLE handle) {
    bool live = false;  // once seen live, a handle that goes stale was closed by the pending close
    for (;;) {
        CFsRequest* request;
        {
            platform::ScopedCriticalSection hold(m_rootLock);
            request = LockRequest(handle);
            if (request == nullptr)
                return live ? FS_OK : FS_ERR_STALE_HANDLE;
            live = true;
            if (IsBusy(request->state)) {
                // A close already under way is left to finish, as it leads to the same end.
                if (request->state != FS_STATE_CLOSING)
                    request->state = FS_STATE_CANCELLING;
                request->lock.Leave();
            } else {
                // An earlier error is dropped, as the handle is being given up anyway.
                if (request->state == FS_STATE_FAILED)
                    request->state = FS_STATE_IDLE;
                request->lock.Leave();
                // Null tells the code after the scope that there is nothing to wait for.
                request = nullptr;
            }
        }
        if (request != nullptr) {
            // Waits with no lock held, so the worker can finish the step.
            request->done.Wait();  // the pending step ends (cancelled) and the request is idle again
            continue;
        }
        FS_HANDLE value = handle;
        const int32_t result = Close(&value, false);
        // Stale means another close got there first, which serves the same purpose.
        if (result == FS_OK || result == FS_ERR_STALE_HANDLE)
            return FS_OK;
        // Another thread started a new step between the check and the close, so go round again.
        if (result == FS_ERR_BUSY)
            continue;
        // The close failed: the slot is released by force.
        platform::ScopedCriticalSection hold(m_rootLock);
        if (CFsRequest* failed = LockRequest(handle)) {
            ReleaseRequest(failed);
            failed->lock.Leave();
        }
        return FS_OK;
    }
}

// Only marks the request; it stays queued until its worker deals with it. FS_OK means the cancel
// was noted, not that the step was stopped before it finished.
int32_t CFileSystem::Cancel(FS_HANDLE handle, bool async) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    if (!IsBusy(request->state)) {
        request->lock.Leave();
        return FS_ERR_NOTHING_TO_CANCEL;
    }
    request->state = FS_STATE_CANCELLING;
    request->lock.Leave();
    if (!async)
        WaitDone(request);
    return FS_OK;
}

// The common path of Read, ReadAt and Write: checks the request, works out the range, then queues
// it. The buffer must stay valid until the step ends, which for an asynchronous call is after the
// return.
int32_t CFileSystem::QueueTransfer(FS_HANDLE handle, bool write, bool atPosition, uint64_t offset, void* buffer,
                                   uint64_t size, uint32_t* done, bool async) {
    platform::ScopedCriticalSection hold(m_rootLock);
    // The length is reported through a 32-bit *done, so larger sizes are refused. A null buffer is
    // allowed for size 0.
    if ((buffer == nullptr && size > 0) || size > UINT32_MAX)
        return FS_ERR_BAD_ARGUMENT;
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    // The order of the tests matters: a request that is free, busy or failed answers with that
    // before its access flags are looked at. A failed one repeats its error until ClearError.
    const int32_t state = request->state;
    int32_t refusal = FS_OK;
    if (state == FS_STATE_FREE)
        refusal = FS_ERR_NOT_OPEN;
    else if (IsBusy(state))
        refusal = FS_ERR_BUSY;
    else if (state == FS_STATE_FAILED)
        refusal = request->error;
    else if (!write && (request->flags & FS_OPEN_READ) == 0)
        refusal = FS_ERR_NOT_READABLE;
    else if (write && (request->flags & FS_OPEN_WRITE) == 0)
        refusal = FS_ERR_NOT_WRITABLE;
    if (refusal != FS_OK) {
        request->lock.Leave();
        return refusal;
    }
    uint64_t length = size;
    // Only ReadAt supplies its own offset; the others start at the current position.
    const uint64_t start = (atPosition || write) ? request->position : offset;
    // Reads stop at the end of the file or window: with size 1000, a read of 200 at 900 is cut to
    // 100, and one at 1000 or beyond to 0. Writes are not cut, as they may extend the file.
    if (!write)
        length = start >= request->size ? 0 : std::min(size, request->size - start);
    // So ReadAt moves the position too, and a later Read does not carry on from where it was
    // before.
    request->position = start;
    request->transferOffset = start;
    request->buffer = static_cast<uint8_t*>(buffer);
    request->remaining = length;
    request->state = write ? FS_STATE_WRITING : FS_STATE_READING;
    request->done.Reset();
    // This is the length planned, written before any data moves; whether it was transferred shows
    // only in the final state.
    if (done != nullptr)
        *done = static_cast<uint32_t>(length);
    CFsWorker* worker = request->mount->worker;
    request->lock.Leave();
    if (!Submit(worker, request))
        return FS_ERR_FAILED;
    return async ? FS_OK : WaitForResult(handle, request);
}

// Call it without the request's lock, which it enters itself on refusal. A refused request is
// marked failed and signalled, so a caller that waits anyway returns at once.
bool CFileSystem::Submit(CFsWorker* worker, CFsRequest* request) {
    if (worker->Enqueue(request))
        return true;
    platform::ScopedCriticalSection holdRequest(request->lock);
    request->state = FS_STATE_FAILED;
    request->error = FS_ERR_FAILED;
    request->done.Set();
    return false;
}

// Turns the state after a step into a result: idle is success, failed gives the stored error, and
// a vanished handle or another state gives FS_ERR_FAILED.
int32_t CFileSystem::WaitForResult(FS_HANDLE handle, CFsRequest* request) {
    WaitDone(request);
    CFsRequest* again = LockRequest(handle);
    if (again == nullptr)
        return FS_ERR_FAILED;
    const int32_t result = again->state == FS_STATE_IDLE ? FS_OK
                           : again->state == FS_STATE_FAILED ? again->error
                                                             : FS_ERR_FAILED;
    again->lock.Leave();
    return result;
}

// The offset 0 is ignored, because atPosition selects the request's own position.
int32_t CFileSystem::Read(FS_HANDLE handle, void* buffer, uint64_t size, uint32_t* done, bool async) {
    return QueueTransfer(handle, false, true, 0, buffer, size, done, async);
}

// Unlike Read, takes its start from offset.
int32_t CFileSystem::ReadAt(FS_HANDLE handle, uint64_t offset, void* buffer, uint64_t size, uint32_t* done,
                            bool async) {
    return QueueTransfer(handle, false, false, offset, buffer, size, done, async);
}

// Starts at the request's position like Read; the const is cast away only because both directions
// share one buffer pointer.
int32_t CFileSystem::Write(FS_HANDLE handle, const void* buffer, uint64_t size, uint32_t* done, bool async) {
    // The worker only reads from the buffer of a write.
    return QueueTransfer(handle, true, true, 0, const_cast<void*>(buffer), size, done, async);
}

// Queued like a transfer, and allowed only on requests opened for writing.
int32_t CFileSystem::Flush(FS_HANDLE handle, bool async) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    const int32_t state = request->state;
    bool queue = false;
    int32_t refusal = FS_OK;  // a flush already queued or running answers 0
    if (state == FS_STATE_FREE)
        refusal = FS_ERR_NOT_OPEN;
    else if (state == FS_STATE_FLUSHING)
        refusal = FS_OK;
    else if (IsBusy(state))
        refusal = FS_ERR_BUSY;
    else if (state == FS_STATE_FAILED)
        refusal = request->error;
    else if ((request->flags & FS_OPEN_WRITE) == 0)
        refusal = FS_ERR_NOT_WRITABLE;
    else
        queue = true;
    // When a flush is already pending this returns FS_OK without waiting for it, even in a
    // synchronous call.
    if (!queue) {
        request->lock.Leave();
        return refusal;
    }
    request->state = FS_STATE_FLUSHING;
    request->done.Reset();
    CFsWorker* worker = request->mount->worker;
    request->lock.Leave();
    if (!Submit(worker, request))
        return FS_ERR_FAILED;
    return async ? FS_OK : WaitForResult(handle, request);
}

// Moves the position on the calling thread without a worker. The target is limited to 0 or more,
// and to the size unless allowPastEnd is set.
int32_t CFileSystem::Seek(FS_HANDLE handle, int64_t offset, int origin, int64_t* newPosition, bool allowPastEnd) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    // LockRequest entered the request's lock; the guard leaves it on every way out.
    std::unique_lock<platform::CriticalSection> holdRequest(request->lock, std::adopt_lock);
    if (request->state == FS_STATE_FREE)
        return FS_ERR_NOT_OPEN;
    if (IsBusy(request->state))
        return FS_ERR_BUSY;
    int64_t base;
    switch (origin) {
    case FS_SEEK_SET: base = 0; break;
    case FS_SEEK_CURRENT: base = static_cast<int64_t>(request->position); break;
    case FS_SEEK_END: base = static_cast<int64_t>(request->size); break;
    default: return FS_ERR_BAD_ARGUMENT;
    }
    int64_t target;
    // A sum outside 64 bits goes to the nearest end instead of wrapping.
    if (__builtin_add_overflow(base, offset, &target))
        target = offset < 0 ? 0 : INT64_MAX;
    // From position 100, an offset of -150 gives -50 and lands on 0; this is not an error.
    if (target < 0)
        target = 0;
    // For a window the size is the window's, so the position stays inside it.
    if (!allowPastEnd && static_cast<uint64_t>(target) > request->size)
        target = static_cast<int64_t>(request->size);
    request->position = static_cast<uint64_t>(target);
    if (newPosition != nullptr)
        *newPosition = target;
    return FS_OK;
}

// Waits for the pending step, or returns at once if there is none. The result only says whether
// the handle was valid at the start; success or failure of the step is in *state, which is
// FS_STATE_FREE if the handle was closed meanwhile.
int32_t CFileSystem::Wait(FS_HANDLE handle, int32_t* state) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    // The worker needs this lock to finish the step, so it must not be held during the wait.
    request->lock.Leave();
    WaitDone(request);
    CFsRequest* again = LockRequest(handle);
    const int32_t now = again != nullptr ? again->state : FS_STATE_FREE;
    if (again != nullptr)
        again->lock.Leave();
    if (state != nullptr)
        *state = now;
    return FS_OK;
}

// Returns a state, not a result, except FS_ERR_BAD_ARGUMENT before the start. A stale handle reads
// as free, and *error is written only in the failed state.
int32_t CFileSystem::GetRequestState(FS_HANDLE handle, int32_t* error) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_BAD_ARGUMENT;
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_STATE_FREE;
    const int32_t state = request->state;
    if (state == FS_STATE_FAILED && error != nullptr)
        *error = request->error;
    request->lock.Leave();
    return state;
}

// Makes a failed request usable again; until then transfers and flushes keep answering with the
// stored error. In other states it changes nothing.
int32_t CFileSystem::ClearError(FS_HANDLE handle) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    if (request->state == FS_STATE_FAILED) {
        request->state = FS_STATE_IDLE;
        request->error = 0;
    }
    request->lock.Leave();
    return FS_OK;
}

int32_t CFileSystem::SetPriority(FS_HANDLE handle, uint32_t priority) {
    // Same range, 0 to 7, that Open and OpenRange accept.
    if (priority > 7)
        return FS_ERR_BAD_ARGUMENT;
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    request->priority = priority;  // the worker moves it at its next re-sort
    request->lock.Leave();
    return FS_OK;
}

uint32_t CFileSystem::GetPriority(FS_HANDLE handle) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    // A stale handle answers 2, the value ReleaseRequest leaves in a free slot.
    if (request == nullptr)
        return 2;
    const uint32_t priority = request->priority;
    request->lock.Leave();
    return priority;
}

// 0 for a stale handle, which looks the same as an empty file.
uint64_t CFileSystem::GetSize(FS_HANDLE handle) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return 0;
    uint64_t size = request->size;
    // Counts a pending write as if it were done: size 100 with 20 bytes still to write at 90 gives
    // 110.
    if (request->state == FS_STATE_WRITING)
        size = std::max(size, request->position + request->remaining);
    request->lock.Leave();
    return size;
}

uint64_t CFileSystem::GetPosition(FS_HANDLE handle) {
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return 0;
    uint64_t position = request->position;
    // Reports where the pending transfer will end, so the answer stays the same while the worker
    // moves through it.
    if (request->state == FS_STATE_READING || request->state == FS_STATE_WRITING)
        position += request->remaining;
    request->lock.Leave();
    return position;
}

// Answers from what the request and its record hold, without asking the host.
int32_t CFileSystem::GetHandleInfo(FS_HANDLE handle, S_FS_FILE_INFO* out) {
    if (out == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    // Taken through GetSize so that a pending write is counted. That call releases its locks, so
    // the handle is checked again below.
    const uint64_t size = GetSize(handle);
    platform::ScopedCriticalSection hold(m_rootLock);
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    int32_t result = FS_OK;
    std::memset(out, 0, sizeof *out);
    out->kind = 1;
    out->size = size;
    if (CFsOpenFile* record = request->file) {
        platform::ScopedCriticalSection holdFile(record->lock);
        out->driveClass = record->driveClass;
        out->created = record->created;
        out->written = record->written;
        out->accessed = record->accessed;
        // A window stands for part of a file, so its path stays empty.
        if (!request->window && record->mount != nullptr) {
            const std::u16string path =
                std::u16string(FieldView(record->mount->deviceName)) + std::u16string(FieldView(record->path));
            // A path that does not fit gives FS_ERR_NAME, but the other fields are still filled.
            if (!ToMultibyte(path, out->path, sizeof out->path))
                result = FS_ERR_NAME;
        }
    }
    request->lock.Leave();
    return result;
}

// Asks the host directly on the calling thread, with no request or worker queue involved.
int32_t CFileSystem::GetFileInfo(const char* path, S_FS_FILE_INFO* out) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    if (path == nullptr || out == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    std::u16string wide;
    if (!ToWide(path, &wide))
        return FS_ERR_NAME;
    Resolved resolved;
    // Flags 0 means mounts first, then native paths if the configuration allows them.
    if (const int32_t result = ResolveForOpen(wide, 0, &resolved); result != FS_OK)
        return result;
    const std::u16string native =
        std::u16string(FieldView(resolved.mount->nativeRoot)) + WithSeparator(resolved.relativePath, u'/', u'\\');
    std::string hostPath;
    uint32_t error = platform::ResolveHostPath(native, &hostPath);
    platform::FileStatus status;
    // Runs only if the host path was found, so error holds the first failure of the two steps.
    if (error == platform::ERROR_SUCCESS)
        error = platform::GetFileStatus(hostPath, &status);
    if (error != platform::ERROR_SUCCESS)
        return FsResultFromWin32Error(error);
    std::memset(out, 0, sizeof *out);
    // Directories are accepted here and reported as kind 2.
    out->kind = status.isDirectory ? 2 : 1;
    out->driveClass = DriveClassOf(resolved.mount->worker);
    out->size = status.size;
    auto convert = [](const platform::LocalTime& t) {
        return S_FS_DATE_TIME{t.year, t.month, t.day, t.hour, t.minute, t.second, 0};
    };
    out->created = convert(status.times.created);
    out->written = convert(status.times.written);
    out->accessed = convert(status.times.accessed);
    // Gives the path under its device name, not its place on the host.
    const std::u16string shown = std::u16string(FieldView(resolved.mount->deviceName)) + resolved.relativePath;
    if (!ToMultibyte(shown, out->path, sizeof out->path))
        return FS_ERR_NAME;
    return FS_OK;
}

// Deletes on the calling thread, holding m_rootLock throughout, so other calls wait until the host
// has finished.
int32_t CFileSystem::Delete(const char* path) {
    platform::ScopedCriticalSection hold(m_rootLock);
    if (!m_started)
        return FS_ERR_NO_FILE_SYSTEM;
    std::u16string wide;
    if (path == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    if (!ToWide(path, &wide))
        return FS_ERR_NAME;
    Resolved resolved;
    if (const int32_t result = ResolveForOpen(wide, 0, &resolved); result != FS_OK)
        return result;
    const std::u16string native =
        std::u16string(FieldView(resolved.mount->nativeRoot)) + WithSeparator(resolved.relativePath, u'/', u'\\');
    // Cached blocks are dropped under the native name before the file goes, so that a new file of
    // that name is not served old data. If the delete fails, only the cached copy is lost.
    m_blockCache.Invalidate(native);
    std::string hostPath;
    uint32_t error = platform::ResolveHostPath(native, &hostPath);
    if (error == platform::ERROR_SUCCESS)
        error = platform::DeleteFile(hostPath);
    return FsResultFromWin32Error(error);
}

// The handle is only checked for being live; the figures come from the content cache as a whole,
// not from that file. A stale handle leaves *out zeroed.
int32_t CFileSystem::GetCachedData(FS_HANDLE handle, S_FS_CACHED_DATA* out, uint32_t /*flags*/) {
    if (out == nullptr)
        return FS_ERR_BAD_ARGUMENT;
    platform::ScopedCriticalSection hold(m_rootLock);
    *out = S_FS_CACHED_DATA{0, 0};
    CFsRequest* request = LockRequest(handle);
    if (request == nullptr)
        return FS_ERR_STALE_HANDLE;
    request->lock.Leave();
    m_contentCache.GetCachedData(out);
    return FS_OK;
}

}  // namespace plume
