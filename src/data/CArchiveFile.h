#pragma once
#include <cstdint>
#include <string>

// A read-only file of the resource archive, read at explicit positions. This is the one place where the
// archive's readers touch the operating system's files, so that they can be moved onto the engine's file
// system without changing the readers. Owns its descriptor.
class CArchiveFile {
public:
    CArchiveFile() = default;
    ~CArchiveFile() { Close(); }
    CArchiveFile(const CArchiveFile&) = delete;
    CArchiveFile& operator=(const CArchiveFile&) = delete;

    // Opens the file for reading and takes its size; false when it cannot be opened or is not a regular file.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    uint64_t GetSize() const { return m_size; }

    // Reads exactly size bytes at offset; false on an error or when the file ends first.
    bool ReadAt(void* destination, uint64_t offset, uint64_t size) const;

    // The size of the named file; false when it does not exist or is not a regular file.
    static bool QuerySize(const std::string& path, uint64_t& size);

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};
