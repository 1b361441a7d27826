#pragma once
#include "data/CArchiveFile.h"

#include <atomic>
#include <cstdint>
#include <string>

// Reads ranges of one file of the resource archive. A failed read (open, position or short read) is tried
// again a few times, so that a passing error does not fail a resource; a file that stays missing or short
// fails the read instead of hanging its caller. The archive's abort flag stops the retries at once.
class CFileReader {
public:
    static constexpr uint32_t PATH_CAPACITY = 260;
    static constexpr int READ_ATTEMPTS = 3;
    static constexpr uint32_t RETRY_WAIT_MS = 10;

    CFileReader() = default;
    virtual ~CFileReader();
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // Stores the path (at most 259 characters: a longer one is refused and leaves no path), marks the file
    // closed and clears the range.
    bool SetPath(const std::string& path, uint8_t flag, uint8_t retryMark);
    void SetAbortFlag(const std::atomic<bool>* abortFlag) { m_abortFlag = abortFlag; }

    // Opens the file for reading, or keeps the one already open.
    virtual bool Open();
    // Open, tried again a few times before giving up (or until the abort flag is set).
    bool OpenRetrying();
    // Reads the whole file into destination, which holds capacity bytes; false when the file is larger.
    virtual bool ReadAll(void* destination, uint64_t capacity);
    // Reads size bytes at offset; false when the range does not lie inside the file or the reads fail.
    virtual bool Read(void* destination, uint64_t offset, uint64_t size);

    void Close() { m_file.Close(); }
    // The size of the file by name (0 when it is missing).
    uint64_t GetFileSize() const;
    // The size of the open file, 0 when closed.
    uint64_t GetOpenFileSize() const { return m_file.GetSize(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    const std::string& GetPath() const { return m_path; }
    bool HasRetried() const { return m_retryMark != 0; }

protected:
    // One attempt: open (or keep open), then read exactly size bytes at offset.
    bool ReadOnce(void* destination, uint64_t offset, uint64_t size);

private:
    bool Aborted() const { return m_abortFlag != nullptr && m_abortFlag->load(std::memory_order_relaxed); }

    uint64_t m_offset = 0;
    uint64_t m_size = 0;
    uint64_t m_done = 0;
    CArchiveFile m_file;
    void* m_destination = nullptr;
    std::string m_path;
    uint8_t m_flag = 0;
    uint8_t m_retryMark = 0;
    const std::atomic<bool>* m_abortFlag = nullptr;
};
