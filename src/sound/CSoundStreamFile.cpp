/*
 * Lets the sound library read a stream through an engine file-system handle, or from memory
 * through the base class. A handle is either opened here or attached from elsewhere, and both
 * kinds serve Read and the priority calls alike. Results come back as the library's codes, with
 * the file system's error translated to a Win32 one where the caller passes a place for it.
 */
#include "sound/CSoundStreamFile.h"

#include "engine/fs/CFileSystem.h"
#include "engine/system/CDX9System.h"

namespace plume {

using namespace sonel;

namespace {

void SetStreamError(uint32_t* error, uint32_t value) {
    if (error != nullptr)
        *error = value;
}

uint32_t DeviceTypeOf(uint32_t driveClass) {
    switch (driveClass) {
    case FS_DRIVE_REMOVABLE:
    case FS_DRIVE_FIXED:
    case FS_DRIVE_REMOTE: return STRFILE_DEVICE_FIXED;
    case FS_DRIVE_CDROM: return STRFILE_DEVICE_OPTICAL;
    default: return STRFILE_DEVICE_OTHER;
    }
}

}  // namespace

CSoundStreamFile::~CSoundStreamFile() = default;

CFileSystem* CSoundStreamFile::FileSystem() {
    CDX9System* system = CDX9System::GetInstance();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

uint32_t CSoundStreamFile::Win32ErrorOf(int32_t fsResult) {
    switch (fsResult) {
    case 0: return 0;
    case -1: return 160;   // ERROR_BAD_ARGUMENTS
    case -5: return 4;     // ERROR_TOO_MANY_OPEN_FILES
    case -24: return 18;   // ERROR_NO_MORE_FILES
    case -26: return 2;    // ERROR_FILE_NOT_FOUND
    case -34: return 183;  // ERROR_ALREADY_EXISTS
    default: return 1359;  // ERROR_INTERNAL_ERROR
    }
}

// Fills in device type and size once m_handle is set. The two can come from different handles: a
// range takes its type from the parent but its size from its own handle.
void CSoundStreamFile::TakeInfo(FS_HANDLE infoFrom) {
    S_FS_FILE_INFO info{};
    CFileSystem* fs = FileSystem();
    if (fs != nullptr && fs->GetHandleInfo(infoFrom, &info) == FS_OK)
        m_deviceType = DeviceTypeOf(info.driveClass);
    else
        m_deviceType = STRFILE_DEVICE_OTHER;
    m_size = fs != nullptr ? fs->GetSize(m_handle) : 0;
}

int32_t CSoundStreamFile::OpenPath(const char* path, uint32_t flags, uint32_t priority, uint32_t value,
                                   uint32_t* error) {
    SetStreamError(error, 0);
    if (IsOpen())
        return STRFILE_ALREADY_OPEN;
    if (path == nullptr)
        return STRFILE_BAD_ARGUMENT;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr)
        return STRFILE_NO_FILE_SYSTEM;
    FS_HANDLE handle = 0;
    const int32_t result = fs->Open(path, flags, priority, &handle, value, false);
    if (result != FS_OK) {
        // The return value only says that the open failed; the reason is in the translated error.
        SetStreamError(error, Win32ErrorOf(result));
        return STRFILE_OPEN_FAILED;
    }
    m_handle = handle;
    m_attached = false;
    TakeInfo(handle);
    return STRFILE_OK;
}

int32_t CSoundStreamFile::OpenRange(FS_HANDLE parent, uint64_t offset, uint64_t size, uint32_t flags,
                                    uint32_t priority, uint32_t* error) {
    SetStreamError(error, 0);
    if (IsOpen())
        return STRFILE_ALREADY_OPEN;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr)
        return STRFILE_NO_FILE_SYSTEM;
    FS_HANDLE handle = 0;
    const int32_t result = fs->OpenRange(parent, offset, size, flags, priority, &handle);
    if (result != FS_OK) {
        SetStreamError(error, Win32ErrorOf(result));
        return STRFILE_OPEN_FAILED;
    }
    m_handle = handle;
    m_attached = false;
    TakeInfo(parent);
    return STRFILE_OK;
}

int32_t CSoundStreamFile::Attach(FS_HANDLE handle) {
    if (m_handle != 0 || handle == 0)
        return STRFILE_BAD_ARGUMENT;
    if (FileSystem() == nullptr)
        return STRFILE_OK;
    // Must be set before TakeInfo, which asks for the size through m_handle.
    m_handle = handle;
    m_attached = true;
    TakeInfo(handle);
    return STRFILE_OK;
}

void CSoundStreamFile::Detach() {
    // A handle opened by this object is left untouched, and only Close lets go of it.
    if (m_attached) {
        m_handle = 0;
        m_attached = false;
        m_size = 0;
        m_deviceType = STRFILE_DEVICE_NONE;
    }
}

int32_t CSoundStreamFile::Open(const char* path, uint32_t* error) {
    return OpenPath(path, FS_OPEN_READ, 5, 0, error);
}

int32_t CSoundStreamFile::Close(uint32_t* error) {
    SetStreamError(error, 0);
    if (m_handle != 0) {
        if (CFileSystem* fs = FileSystem())
            fs->ForceClose(m_handle);
    }
    // The handle is forgotten even when there is no file system left to close it with.
    m_handle = 0;
    m_attached = false;
    return CSonelStrFile::Close(nullptr);
}

// Succeeds only if all the bytes asked for arrive. A size of 0 succeeds without a read, but only
// on an open file with a non-null buffer.
int32_t CSoundStreamFile::Read(void* buffer, uint32_t size, uint64_t offset, uint32_t* error) {
    SetStreamError(error, 0);
    if (!IsOpen())
        return STRFILE_NOT_OPEN;
    if (buffer == nullptr)
        return STRFILE_BAD_ARGUMENT;
    if (size == 0)
        return STRFILE_OK;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr)
        return STRFILE_NO_FILE_SYSTEM;
    // Memory has no handle, so it must branch off before the request state is queried.
    if (m_memory != nullptr)
        return CSonelStrFile::Read(buffer, size, offset, error);
    // A request that failed earlier is cleared first.
    if (fs->GetRequestState(m_handle, nullptr) == FS_STATE_FAILED) {
        const int32_t cleared = fs->ClearError(m_handle);
        if (cleared != FS_OK) {
            SetStreamError(error, Win32ErrorOf(cleared));
            return STRFILE_READ_FAILED;
        }
    }
    BeginAccess();
    uint32_t done = 0;
    const int32_t result = fs->ReadAt(m_handle, offset, buffer, size, &done, false);
    // Comes before the result is examined, so that failed reads also give the hook back. The owner
    // may be held only by that hook, and from here on the code uses locals and static helpers, no
    // members.
    EndAccess();
    if (result != FS_OK) {
        SetStreamError(error, Win32ErrorOf(result));
        return STRFILE_READ_FAILED;
    }
    // A read that ends early without a file-system error fails too, leaving the error at 0.
    return done == size ? STRFILE_OK : STRFILE_READ_FAILED;
}

// Maps file-system priorities to the library's scale: 0 stays 0, 1 to 4 give 1, 5 gives 2, 6 gives
// 3, and 7 or more give 4. The answer without a handle, 2, equals that for the priority 5 that
// Open uses.
uint32_t CSoundStreamFile::GetPriority() const {
    CFileSystem* fs = FileSystem();
    if (m_handle == 0 || fs == nullptr)
        return 2;
    const uint32_t priority = fs->GetPriority(m_handle);
    if (priority == 0)
        return 0;
    if (priority <= 4)
        return 1;
    return priority - 3 > 4 ? 4 : priority - 3;
}

int32_t CSoundStreamFile::SetPriority(uint32_t priority) {
    if (m_handle == 0)
        return STRFILE_NO_HANDLE;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr)
        return STRFILE_NO_FILE_SYSTEM;
    // The reverse of GetPriority's mapping: setting 3 stores 6, which reads back as 6 - 3 = 3. The
    // range check must come before the table is indexed.
    static constexpr uint32_t kFsPriority[5] = {0, 4, 5, 6, 7};
    if (priority > 4)
        return STRFILE_BAD_ARGUMENT;
    const int32_t result = fs->SetPriority(m_handle, kFsPriority[priority]);
    // Only a bad argument keeps its own code; other file-system failures are reported as having no
    // handle.
    if (result == FS_ERR_BAD_ARGUMENT)
        return STRFILE_BAD_ARGUMENT;
    return result != FS_OK ? STRFILE_NO_HANDLE : STRFILE_OK;
}

}  // namespace plume
