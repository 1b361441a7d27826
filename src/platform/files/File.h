#pragma once
#include "platform/files/FileTimes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr uint32_t FILE_ACCESS_READ = 0x1;
inline constexpr uint32_t FILE_ACCESS_WRITE = 0x2;

// How Open treats an existing or missing file (CreateFile's creation dispositions).
enum class FileCreation {
    OpenExisting,  // the file must exist
    OpenAlways,    // created when missing, kept as it is otherwise
    CreateAlways,  // created when missing, emptied otherwise
};

// An open regular file with positional reads and writes. Only regular files open: a folder, a device or a
// pipe is refused (ERROR_ACCESS_DENIED), so a crafted name can never block a reader. Windows' sharing
// modes have no Linux counterpart and are not emulated. Every call returns a Win32Error value.
class File {
public:
    File() = default;
    ~File() { Close(); }
    File(File&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // hostPath is a host path (see HostPath.h for Windows-style names). access is a combination of the
    // FILE_ACCESS bits (at least one).
    uint32_t Open(const std::string& hostPath, uint32_t access, FileCreation creation);
    bool IsOpen() const { return m_fd >= 0; }
    // Closes the file; false when the system reported an error (the descriptor is gone either way).
    bool Close();

    // Reads up to size bytes at offset; *done is what was read (fewer only at the end of the file).
    uint32_t ReadAt(uint64_t offset, void* buffer, size_t size, size_t* done);
    // Writes size bytes at offset, growing the file as needed; *done is what was written.
    uint32_t WriteAt(uint64_t offset, const void* buffer, size_t size, size_t* done);
    uint32_t GetSize(uint64_t* size) const;
    uint32_t GetTimes(FileTimes* times) const;
    // Makes the written bytes durable (fsync).
    uint32_t Flush();

private:
    int m_fd = -1;
};

}  // namespace platform
