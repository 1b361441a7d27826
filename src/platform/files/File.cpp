/*
 * Wraps a single descriptor that is either -1 or an open regular file. Open stores it only after
 * every check has passed, and the other calls refuse to work without it. Reads and writes carry
 * their own offset, so no file position is shared between calls, and failures from the system are
 * turned from errno into Win32 codes.
 */
#include "platform/files/File.h"

#include "platform/files/Win32Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform {

// Closes the file held so far and leaves the source closed, so one object owns the descriptor; the
// self check keeps a file from closing itself.
File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

// The previous file is closed first, so a failed Open leaves the object closed rather than on the
// old file.
uint32_t File::Open(const std::string& hostPath, uint32_t access, FileCreation creation) {
    Close();
    int flags;
    switch (access & (FILE_ACCESS_READ | FILE_ACCESS_WRITE)) {
    case FILE_ACCESS_READ: flags = O_RDONLY; break;
    case FILE_ACCESS_WRITE: flags = O_WRONLY; break;
    case FILE_ACCESS_READ | FILE_ACCESS_WRITE: flags = O_RDWR; break;
    default: return ERROR_BAD_ARGUMENTS;
    }
    // O_TRUNC is not used for CreateAlways: emptying waits until the opened object is known to be
    // a regular file.
    if (creation != FileCreation::OpenExisting)
        flags |= O_CREAT;
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer; it is refused below anyway.
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return Win32ErrorFromErrno(errno);
    // Checking the descriptor instead of the name means the object tested is the one that was
    // opened.
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return ERROR_ACCESS_DENIED;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (creation == FileCreation::CreateAlways && status.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        // Taken before close, which may overwrite errno.
        const uint32_t error = Win32ErrorFromErrno(errno);
        ::close(fd);
        return error;
    }
    m_fd = fd;
    return ERROR_SUCCESS;
}

bool File::Close() {
    if (m_fd < 0)
        return true;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0;
}

// pread may return less than asked, so the loop goes on from offset + *done: 100 bytes wanted and
// 60 received leads to a second read of 40. After an error *done still counts the bytes already
// read.
uint32_t File::ReadAt(uint64_t offset, void* buffer, size_t size, size_t* done) {
    *done = 0;
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    if (offset > static_cast<uint64_t>(LLONG_MAX))
        return ERROR_BAD_ARGUMENTS;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (*done < size) {
        const ssize_t n = ::pread(m_fd, bytes + *done, size - *done, static_cast<off_t>(offset + *done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        if (n == 0)
            break;  // end of the file
        *done += static_cast<size_t>(n);
    }
    return ERROR_SUCCESS;
}

uint32_t File::WriteAt(uint64_t offset, const void* buffer, size_t size, size_t* done) {
    *done = 0;
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    // Subtracting from the limit, not adding to the offset, keeps an offset near the top of the
    // range from wrapping past the check.
    if (offset > static_cast<uint64_t>(LLONG_MAX) - size)
        return ERROR_BAD_ARGUMENTS;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (*done < size) {
        const ssize_t n = ::pwrite(m_fd, bytes + *done, size - *done, static_cast<off_t>(offset + *done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Win32ErrorFromErrno(errno);
        }
        // Without this a write that makes no progress would repeat forever.
        if (n == 0)
            return ERROR_DISK_FULL;
        *done += static_cast<size_t>(n);
    }
    return ERROR_SUCCESS;
}

uint32_t File::GetSize(uint64_t* size) const {
    struct stat status;
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    if (::fstat(m_fd, &status) != 0)
        return Win32ErrorFromErrno(errno);
    *size = static_cast<uint64_t>(status.st_size);
    return ERROR_SUCCESS;
}

uint32_t File::GetTimes(FileTimes* times) const {
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    struct statx status;
    // The basic set has no creation time, so STATX_BTIME asks for it as well.
    if (::statx(m_fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) != 0)
        return Win32ErrorFromErrno(errno);
    *times = FileTimesFromStatx(status);
    return ERROR_SUCCESS;
}

uint32_t File::Flush() {
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    if (::fsync(m_fd) != 0)
        return Win32ErrorFromErrno(errno);
    return ERROR_SUCCESS;
}

}  // namespace platform
