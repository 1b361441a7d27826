#pragma once
#include "engine/fs/FileSystemTypes.h"

#include <cstdint>

namespace plume {

// An open file with the file system's operations as virtual calls, in their fixed slot order.
class IFile {
public:
    virtual ~IFile() = default;
    virtual int32_t Close(bool async) = 0;
    virtual int32_t ForceClose() = 0;
    virtual int32_t Read(void* buffer, uint64_t size, uint32_t* done, bool async) = 0;
    virtual int32_t Write(const void* buffer, uint64_t size, uint32_t* done, bool async) = 0;
    virtual int32_t Cancel(bool async) = 0;
    virtual int32_t ClearError() = 0;
    virtual int32_t GetRequestState(int32_t* error) = 0;
    virtual int32_t Wait(int32_t* state) = 0;
    // Never moves past the end of the file.
    virtual int32_t Seek(int64_t offset, int origin, int64_t* newPosition) = 0;
    virtual int32_t Rewind() { return Seek(0, FS_SEEK_SET, nullptr); }
    virtual int32_t SeekToEnd() { return Seek(0, FS_SEEK_END, nullptr); }
    virtual int32_t SetPriority(uint32_t priority) = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetPosition() = 0;
    virtual uint32_t GetPriority() = 0;
    virtual int32_t Open(const char* path, uint32_t flags, uint32_t priority, uint32_t reserved, bool async) = 0;
    // Opens a read-only window of the parent's open file as this file.
    virtual int32_t OpenRange(IFile* parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority) = 0;
    virtual int32_t Flush(bool async) = 0;
    virtual int32_t GetInfo(S_FS_FILE_INFO* out) = 0;
    virtual int32_t GetCachedData(S_FS_CACHED_DATA* out, uint32_t flags) = 0;
};

}  // namespace plume
