/*
 * Reads byte ranges of the one file named by SetPath and keeps it open between successful reads.
 * Read and ReadAll build on Open and ReadOnce and add the retries: three attempts with a 10 ms
 * wait before the second and the third, so a read that keeps failing sleeps about 20 ms in all.
 */
#include "data/CFileReader.h"

#include <chrono>
#include <thread>

CFileReader::~CFileReader() = default;

bool CFileReader::SetPath(const std::string& path, uint8_t flag, uint8_t retryMark) {
    m_file.Close();
    m_offset = m_size = m_done = 0;
    m_destination = nullptr;
    m_flag = flag;
    m_retryMark = retryMark;
    // A path with an embedded NUL is refused too, since a C string would end there. The emptied
    // path then makes Open fail and GetFileSize return 0.
    if (path.size() >= PATH_CAPACITY || path.find('\0') != std::string::npos) {
        m_path.clear();
        return false;
    }
    m_path = path;
    return true;
}

bool CFileReader::Open() {
    if (m_file.IsOpen())
        return true;
    m_done = 0;
    return !m_path.empty() && m_file.Open(m_path);
}

uint64_t CFileReader::GetFileSize() const {
    uint64_t size = 0;
    return m_path.empty() || !CArchiveFile::QuerySize(m_path, size) ? 0 : size;
}

bool CFileReader::ReadOnce(void* destination, uint64_t offset, uint64_t size) {
    m_destination = destination;
    m_offset = offset;
    m_size = size;
    if (!Open() || !m_file.ReadAt(destination, offset, size))
        return false;
    m_done = size;
    return true;
}

bool CFileReader::Read(void* destination, uint64_t offset, uint64_t size) {
    m_destination = destination;
    m_offset = offset;
    m_size = size;
    // With the abort flag already set, not even the first attempt is made.
    for (int attempt = 0; attempt < READ_ATTEMPTS && !Aborted(); ++attempt) {
        if (attempt > 0) {
            m_retryMark = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_WAIT_MS));
        }
        if (ReadOnce(destination, offset, size))
            return true;
        // Reopen on the next attempt: the file may have been replaced or come back.
        m_file.Close();
    }
    return false;
}

bool CFileReader::OpenRetrying() {
    for (int attempt = 0; attempt < READ_ATTEMPTS && !Aborted(); ++attempt) {
        if (attempt > 0) {
            m_retryMark = 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(RETRY_WAIT_MS));
        }
        if (Open())
            return true;
    }
    return false;
}

bool CFileReader::ReadAll(void* destination, uint64_t capacity) {
    if (!OpenRetrying() || m_file.GetSize() > capacity)
        return false;
    // The size is taken once, before Read: if a retry reopens a file that has grown, still no more
    // than the size checked against capacity is asked for.
    return Read(destination, 0, m_file.GetSize());
}
