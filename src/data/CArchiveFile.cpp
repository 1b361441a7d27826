/*
 * Reads regular files through POSIX descriptors. Open records the size once, and ReadAt checks
 * each request against that recorded value.
 */
#include "data/CArchiveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CArchiveFile::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(info.st_size);
    return true;
}

void CArchiveFile::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool CArchiveFile::ReadAt(void* destination, uint64_t offset, uint64_t size) const {
    // Comparing size with the bytes left after offset avoids the sum offset + size, which could
    // wrap.
    if (m_fd < 0 || offset > m_size || size > m_size - offset)
        return false;
    auto* bytes = static_cast<uint8_t*>(destination);
    while (size > 0) {
        // pread may deliver fewer bytes than asked, so the loop advances by what came until
        // nothing is left.
        const ssize_t got = ::pread(m_fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes means the file now ends before its recorded size; retrying would loop
        // forever.
        if (got <= 0)
            return false;
        bytes += got;
        offset += static_cast<uint64_t>(got);
        size -= static_cast<uint64_t>(got);
    }
    return true;
}

bool CArchiveFile::QuerySize(const std::string& path, uint64_t& size) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}
