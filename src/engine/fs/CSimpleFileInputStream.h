#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "engine/fs/IInputStream.h"

namespace plume {

// An input stream that reads a file of the system's file system synchronously.
class CSimpleFileInputStream : public IInputStream {
public:
    CSimpleFileInputStream() = default;
    ~CSimpleFileInputStream() override { Close(); }
    CSimpleFileInputStream(const CSimpleFileInputStream&) = delete;
    CSimpleFileInputStream& operator=(const CSimpleFileInputStream&) = delete;

    // Closes what it held and opens the path for reading (read access is always added).
    bool Open(const char* path, uint32_t flags, uint32_t priority, uint32_t reserved);
    // The close's result; 0 when nothing was held.
    int32_t Close() override;
    // Stops at the end of the file.
    uint32_t Skip(uint32_t count) override;
    int32_t ReadByte(uint8_t* out) override;
    uint32_t Read(void* buffer, uint32_t offset, uint32_t length) override;

    FS_HANDLE GetHandle() const { return m_handle; }

private:
    FS_HANDLE m_handle = 0;
};

}  // namespace plume
