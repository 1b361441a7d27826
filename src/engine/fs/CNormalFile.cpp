/*
 * Puts the IFile interface on top of the engine's file system. The object holds nothing but one
 * handle; size, position, priority and request state are asked of the file system when needed.
 * That file system is looked up through CDX9System rather than stored, so an object can exist
 * while there is none. Opening fills the handle, other operations pass it on, and it is cleared
 * once it no longer names an open file. Operations on an open file test the handle before the file
 * system, so a closed file answers the same with or without one.
 */
#include "engine/fs/CNormalFile.h"

#include "engine/system/CDX9System.h"
#include "engine/fs/CFileSystem.h"

namespace plume {

CFileSystem* CNormalFile::FileSystem() {
    CDX9System* system = CDX9System::GetInstance();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

CNormalFile::~CNormalFile() {
    // Inside a destructor the virtual call resolves to this class's own ForceClose; its result is
    // dropped.
    if (m_handle != 0)
        ForceClose();
}

int32_t CNormalFile::Close(bool async) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return FS_ERR_NO_FILE_SYSTEM;
    // The file system gets the handle's address here, whereas ForceClose passes the value and
    // clears the member itself.
    const int32_t result = fs->Close(&m_handle, async);
    // A stale handle can never be closed, so it is dropped. After any other result m_handle stays
    // as the file system left it.
    if (result == FS_ERR_STALE_HANDLE)
        m_handle = 0;
    return result;
}

int32_t CNormalFile::ForceClose() {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return FS_ERR_NO_FILE_SYSTEM;
    const int32_t result = fs->ForceClose(m_handle);
    // On any other error the handle is kept, so the close can be tried again.
    if (result == FS_OK || result == FS_ERR_STALE_HANDLE)
        m_handle = 0;
    return result;
}

int32_t CNormalFile::Read(void* buffer, uint64_t size, uint32_t* done, bool async) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Read(m_handle, buffer, size, done, async);
}

int32_t CNormalFile::Write(const void* buffer, uint64_t size, uint32_t* done, bool async) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Write(m_handle, buffer, size, done, async);
}

int32_t CNormalFile::Cancel(bool async) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Cancel(m_handle, async);
}

int32_t CNormalFile::ClearError() {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->ClearError(m_handle);
}

int32_t CNormalFile::GetRequestState(int32_t* error) {
    // States run from 0 to 8 and errors are negative, so a caller can tell the missing file system
    // below from a state.
    if (m_handle == 0) return FS_STATE_FREE;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->GetRequestState(m_handle, error);
}

int32_t CNormalFile::Wait(int32_t* state) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Wait(m_handle, state);
}

int32_t CNormalFile::Seek(int64_t offset, int origin, int64_t* newPosition) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Seek(m_handle, offset, origin, newPosition, false);
}

int32_t CNormalFile::SetPriority(uint32_t priority) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->SetPriority(m_handle, priority);
}

uint64_t CNormalFile::GetSize() {
    CFileSystem* fs = FileSystem();
    // 0 also stands for an empty file, so it does not show whether a file is open.
    return (m_handle == 0 || fs == nullptr) ? 0 : fs->GetSize(m_handle);
}

uint64_t CNormalFile::GetPosition() {
    CFileSystem* fs = FileSystem();
    return (m_handle == 0 || fs == nullptr) ? 0 : fs->GetPosition(m_handle);
}

uint32_t CNormalFile::GetPriority() {
    CFileSystem* fs = FileSystem();
    // The fallback 2 is an ordinary priority within 0 to 7, not an error mark.
    return (m_handle == 0 || fs == nullptr) ? 2 : fs->GetPriority(m_handle);
}

int32_t CNormalFile::PrepareToOpen(CFileSystem* fileSystem) {
    if (m_handle != 0) {
        // The handle can outlive its file, for instance after an asynchronous close. Anything but
        // FS_STATE_FREE counts as in use, a negative error included. Both callers have already
        // ruled out a null fileSystem.
        if (fileSystem->GetRequestState(m_handle, nullptr) != FS_STATE_FREE)
            return FS_ERR_IN_USE;
        m_handle = 0;  // closed meanwhile
    }
    return FS_OK;
}

int32_t CNormalFile::Open(const char* path, uint32_t flags, uint32_t priority, uint32_t reserved, bool async) {
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return FS_ERR_NO_FILE_SYSTEM;
    // Must come before the open, which writes to m_handle: overwriting the handle of a file still
    // open would leave nothing to close it with.
    if (const int32_t result = PrepareToOpen(fs); result != FS_OK)
        return result;
    return fs->Open(path, flags, priority, &m_handle, reserved, async);
}

int32_t CNormalFile::OpenRange(IFile* parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority) {
    CFileSystem* fs = FileSystem();
    if (fs == nullptr) return FS_ERR_NO_FILE_SYSTEM;
    // The cast gives null for a null parent and for any other kind of IFile, which has no handle
    // to offer. The parent is tested before PrepareToOpen, so a bad one leaves this object's
    // handle untouched.
    auto* parentFile = dynamic_cast<CNormalFile*>(parent);
    if (parentFile == nullptr || parentFile->m_handle == 0)
        return FS_ERR_BAD_ARGUMENT;
    if (const int32_t result = PrepareToOpen(fs); result != FS_OK)
        return result;
    return fs->OpenRange(parentFile->m_handle, offset, size, flags, priority, &m_handle);
}

int32_t CNormalFile::Flush(bool async) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->Flush(m_handle, async);
}

int32_t CNormalFile::GetInfo(S_FS_FILE_INFO* out) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->GetHandleInfo(m_handle, out);
}

int32_t CNormalFile::GetCachedData(S_FS_CACHED_DATA* out, uint32_t flags) {
    if (m_handle == 0) return FS_ERR_NOT_OPEN;
    CFileSystem* fs = FileSystem();
    return fs == nullptr ? FS_ERR_NO_FILE_SYSTEM : fs->GetCachedData(m_handle, out, flags);
}

}  // namespace plume
