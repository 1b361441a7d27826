#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "sound/CSonelStrFile.h"

namespace plume {

class CFileSystem;

// A stream file read through the engine file system (the engine system's), or a memory block. Reads take
// the owner hooks for their duration, so an owner that must outlive every read (a stream set) can hold
// itself through them. Without an engine file system the file operations return -4.
class CSoundStreamFile : public sonel::CSonelStrFile {
public:
    ~CSoundStreamFile() override;

    // Opens through the file system: 0; -8 already open; -5 null path; -4 no file system; -9 with the
    // Win32 form of the file system's error.
    virtual int32_t OpenPath(const char* path, uint32_t flags, uint32_t priority, uint32_t value, uint32_t* error);
    // A window of an open file as a handle of its own; its device type is the parent's.
    virtual int32_t OpenRange(FS_HANDLE parent, uint64_t offset, uint64_t size, uint32_t flags, uint32_t priority,
                              uint32_t* error);
    // Reads through a handle that belongs to someone else: -5 when a handle is held or for handle 0; 0
    // without a file system (nothing attached).
    int32_t Attach(FS_HANDLE handle);
    // Forgets an attached handle without closing it.
    void Detach();

    // OpenPath with read access, priority 5.
    int32_t Open(const char* path, uint32_t* error) override;
    // Closes a held handle (attached or not).
    int32_t Close(uint32_t* error) override;
    int32_t Read(void* buffer, uint32_t size, uint64_t offset, uint32_t* error) override;
    bool IsOpen() const override { return m_memory != nullptr || m_handle != 0; }
    // The file system's priority of the handle on the library's 0..4 scale (2 without a handle).
    uint32_t GetPriority() const override;
    // 0; -6 no handle or refused; -4 no file system; -5 a priority above 4.
    int32_t SetPriority(uint32_t priority) override;

    FS_HANDLE GetHandle() const { return m_handle; }
    bool IsAttached() const { return m_attached; }

    // The Win32 error code that stands for a file-system result.
    static uint32_t Win32ErrorOf(int32_t fsResult);

private:
    static CFileSystem* FileSystem();
    void TakeInfo(FS_HANDLE infoFrom);

    FS_HANDLE m_handle = 0;
    bool m_attached = false;
};

}  // namespace plume
