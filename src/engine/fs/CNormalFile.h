#pragma once
#include "engine/fs/IFile.h"

namespace plume {

class CFileSystem;

// A file of the system's file system, held by one handle (0 while no file is open). Operations on a closed
// file answer -19 (or the closed value of a query); without a file system they answer -12. The
// destructor force-closes a file that is still open.
class CNormalFile : public IFile {
public:
    CNormalFile() = default;
    ~CNormalFile() override;
    CNormalFile(const CNormalFile&) = delete;
    CNormalFile& operator=(const CNormalFile&) = delete;

    int32_t Close(bool async) override;
    int32_t ForceClose() override;
    int32_t Read(void* buffer, uint64_t size, uint32_t* done, bool async) override;
    int32_t Write(const void* buffer, uint64_t size, uint32_t* done, bool async) override;
    int32_t Cancel(bool async) override;
    int32_t ClearError() override;
    int32_t GetRequestState(int32_t* error) override;
    int32_t Wait(int32_t* state) override;
    int32_t Seek(int64_t offset, int origin, int64_t* newPosition) override;
    int32_t SetPriority(uint32_t priority) override;
    uint64_t GetSize() override;
    uint64_t GetPosition() override;
    uint32_t GetPriority() override;
    int32_t Open(const char* path, uint32_t flags, uint32_t priority, uint32_t reserved, bool async) override;
    int32_t OpenRange(IFile* parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority) override;
    int32_t Flush(bool async) override;
    int32_t GetInfo(S_FS_FILE_INFO* out) override;
    int32_t GetCachedData(S_FS_CACHED_DATA* out, uint32_t flags) override;

    FS_HANDLE GetHandle() const { return m_handle; }

private:
    static CFileSystem* FileSystem();
    // Drops a held handle whose request reads as closed; -11 when it is still open or busy.
    int32_t PrepareToOpen(CFileSystem* fileSystem);

    FS_HANDLE m_handle = 0;
};

}  // namespace plume
