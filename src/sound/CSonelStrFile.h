#pragma once
#include "platform/files/File.h"

#include <atomic>
#include <cstdint>

namespace sonel {

// Results of stream files (negative: failures).
enum EStrFileResult : int32_t {
    STRFILE_OK = 0,
    STRFILE_NOT_OPEN = -3,
    STRFILE_NO_FILE_SYSTEM = -4,
    STRFILE_BAD_ARGUMENT = -5,   // also a range past the end
    STRFILE_NO_HANDLE = -6,
    STRFILE_ALREADY_OPEN = -8,
    STRFILE_OPEN_FAILED = -9,
    STRFILE_READ_FAILED = -10,
    STRFILE_NOT_SUPPORTED = -11,
};

// Device types of an open stream file.
enum EStrFileDevice : uint32_t {
    STRFILE_DEVICE_NONE = 0,
    STRFILE_DEVICE_OPTICAL = 1,
    STRFILE_DEVICE_MEMORY = 2,
    STRFILE_DEVICE_FIXED = 3,
    STRFILE_DEVICE_OTHER = 5,
};

// The random-access byte source of a stream: a file or a memory block, read at 64-bit offsets from any
// thread. The busy count tells whether a read is in progress; its first begin and last end call the owner
// hooks (a stream set keeps itself alive through them). Every "error" out-parameter, when given, is set to 0
// first and receives a Win32 error code on failure.
class CSonelStrFile {
public:
    CSonelStrFile() = default;
    virtual ~CSonelStrFile();
    CSonelStrFile(const CSonelStrFile&) = delete;
    CSonelStrFile& operator=(const CSonelStrFile&) = delete;

    // 0; -8 already open; -5 null address. The block must outlive the open file.
    virtual int32_t OpenMemory(const void* address, uint32_t size, uint32_t* error);
    // A Windows-style or host name (see platform/files/HostPath.h): 0, -8, -5, -9.
    virtual int32_t OpenW(const char16_t* path, uint32_t* error);
    virtual int32_t Open(const char* path, uint32_t* error);
    virtual int32_t Close(uint32_t* error);
    // 0 when all size bytes were read at offset; -3 not open, -5 null buffer or (memory) a range past the
    // end, -10 a failed or short file read. Reading 0 bytes gives 0 without touching the file.
    virtual int32_t Read(void* buffer, uint32_t size, uint64_t offset, uint32_t* error);
    virtual uint64_t GetSize() const { return m_size; }
    // base + offset for a memory block (null past its end or for a file).
    virtual const uint8_t* GetMemoryAddress(uint64_t offset) const;
    virtual uint32_t GetDeviceType() const { return m_deviceType; }
    virtual bool IsOpen() const { return m_deviceType != STRFILE_DEVICE_NONE; }
    virtual bool IsBusy() const { return m_busy.load(std::memory_order_acquire) > 0; }
    virtual bool IsMemory() const { return m_deviceType == STRFILE_DEVICE_MEMORY; }
    virtual uint32_t GetPriority() const { return 2; }
    virtual int32_t SetPriority(uint32_t) { return STRFILE_NOT_SUPPORTED; }
    virtual void AddRefOwner() {}
    virtual void ReleaseOwner() {}

protected:
    // Around every read that may outlive its owner's other references.
    void BeginAccess();
    void EndAccess();

    uint64_t m_size = 0;
    const uint8_t* m_memory = nullptr;
    uint32_t m_deviceType = STRFILE_DEVICE_NONE;
    std::atomic<int32_t> m_busy{0};

private:
    platform::File m_file;
};

}  // namespace sonel
