#include "data/ResourceArchive.h"

#include "data/ArchiveMemory.h"
#include "data/CChunkInflater.h"
#include "data/CFileReader.h"
#include "data/CFileReaderThread.h"
#include "data/CWINDlcChecker.h"
#include "data/CWINDlcReader.h"
#include "data/IArchiveContentSource.h"
#include "data/SArchiveEntry.h"
#include "engine/system/DebugPrintf.h"
#include "engine/memory/IMemoryAllocator.h"
#include "platform/base/CriticalSection.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

constexpr uint32_t STORED_PIECE = 1048576;
constexpr uint32_t LAST_INDEX = ARCHIVE_ENTRY_COUNT - 1;

// The folder the executable lives in; "." only when the system cannot tell.
std::string ProgramFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    const std::string exe(path, static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string(slash == 0 ? "/" : ".") : exe.substr(0, slash);
}

// The archive object: the data file's reader, the worker and the in-memory index.
class CContentArchive {
public:
    ~CContentArchive() { Shutdown(); }

    explicit CContentArchive(const std::atomic<bool>& abortFlag) : m_abort(abortFlag) {
        m_dataReader.SetAbortFlag(&m_abort);
    }

    bool Init(const std::string& folder) {
        // A path too long for the reader is refused rather than cut to name another file.
        if (!m_dataReader.SetPath(folder + "/LINKDATA" + std::to_string(0) + ".BIN", 0, 0))
            return false;
        if (!ReadIndex(folder + "/LINKDATA.IDX"))
            return false;
        return m_worker.Start();
    }

    void Shutdown() {
        m_worker.Stop();
        m_dataReader.Close();
    }

    SArchiveEntry* Entry(uint32_t index) { return index <= LAST_INDEX ? &m_entries[index] : nullptr; }
    void CloseDataFile() { m_dataReader.Close(); }

    // The size of a redirected index: the entry's size when the index gives one (neither 0 nor all ones),
    // else the content file's size (0 when it is missing), kept in the entry for the next call.
    uint32_t GetContentSize(SArchiveEntry& entry, const std::string& contentPath) {
        if (entry.size != 0 && entry.size != 0xFFFFFFFFu)
            return entry.size;
        CWINDlcChecker checker;
        checker.SetPath(contentPath);
        const uint64_t size = checker.GetSize();
        entry.size = size < 0xFFFFFFFFu ? static_cast<uint32_t>(size) : 0;
        return entry.size;
    }

    // Whether the entry can be read at all: its bytes lie inside the data file, and a compressed entry claims
    // no more than its block header can describe. Checked before any buffer is allocated for it.
    bool CheckEntry(const SArchiveEntry& entry) {
        if (!m_dataReader.OpenRetrying())
            return false;
        const uint64_t fileSize = m_dataReader.GetOpenFileSize();
        const uint64_t extent = entry.compressed ? entry.storedSize : entry.size;
        if (entry.dataOffset > fileSize || extent > fileSize - entry.dataOffset)
            return false;
        return !entry.compressed || uint64_t{entry.size} <= uint64_t{SBlockLayout::MAX_BLOCKS} * SBlockLayout::MAX_BLOCK_SIZE;
    }

    bool ReadEntry(const SArchiveEntry& entry, uint8_t* destination, uint32_t offset, uint32_t size) {
        if (entry.compressed) {
            CChunkInflater inflater(m_dataReader, m_worker);
            return inflater.Inflate(entry, destination);
        }
        for (uint32_t done = 0; done < size;) {
            const uint32_t piece = std::min(STORED_PIECE, size - done);
            if (!m_dataReader.Read(destination + done, entry.dataOffset + offset + done, piece))
                return false;
            done += piece;
        }
        return true;
    }

private:
    bool ReadIndex(const std::string& path) {
        CFileReader reader;
        reader.SetAbortFlag(&m_abort);
        if (!reader.SetPath(path, 0, 0))
            return false;
        const uint64_t size = reader.GetFileSize();
        if (size < ARCHIVE_INDEX_SIZE) {
            plume::DebugPrintf("LINKDATA.IDX missing or short (%llu bytes)\n", static_cast<unsigned long long>(size));
            return false;
        }
        // Only the table is read; bytes after it are ignored.
        std::unique_ptr<uint8_t, void (*)(void*)> bytes(
            static_cast<uint8_t*>(AllocateArchiveResource(ARCHIVE_INDEX_SIZE)), &FreeArchiveResource);
        if (!bytes || !reader.Read(bytes.get(), 0, ARCHIVE_INDEX_SIZE))
            return false;
        return ParseArchiveIndex(bytes.get(), ARCHIVE_INDEX_SIZE, m_entries.get());
    }

    const std::atomic<bool>& m_abort;
    CFileReader m_dataReader;
    CFileReaderThread m_worker;
    std::unique_ptr<SArchiveEntry[]> m_entries = std::make_unique<SArchiveEntry[]>(ARCHIVE_ENTRY_COUNT);
};

// The archive lock, and the archive while it is open. Both live for the whole process. The abort flag is
// set outside the lock, so that a shutdown ends the retries of a read in flight on another thread.
platform::CriticalSection g_archiveLock;
std::unique_ptr<CContentArchive> g_archive;
std::atomic<bool> g_abortReads{false};
IArchiveContentSource* g_contentSource = nullptr;

// The content file that serves the index instead of the archive, if any.
bool FindContentFile(uint32_t index, std::string& path) {
    return g_contentSource != nullptr && index >= IArchiveContentSource::FIRST_CONTENT_INDEX && index <= LAST_INDEX &&
           g_contentSource->GetContentFilePath(index, path);
}

// Exactly the part asked for: a content file shorter than the size its index gave fails the read rather
// than leaving part of the buffer unread, and a longer one is never read past the part.
bool ReadContentFile(const std::string& path, uint8_t* destination, uint32_t offset, uint32_t size) {
    CWINDlcReader reader;
    return reader.SetPath(path, 1, 0) && reader.Read(destination, offset, size);
}

}  // namespace

bool InitResourceArchive() { return InitResourceArchive(ProgramFolder()); }

bool InitResourceArchive(const std::string& folder) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    g_archive.reset();
    g_abortReads = false;
    auto archive = std::make_unique<CContentArchive>(g_abortReads);
    if (!archive->Init(folder))
        return false;
    g_archive = std::move(archive);
    return true;
}

bool ReplaceArchiveEntry(uint32_t index, const uint8_t* indexEntry) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    SArchiveEntry* entry = g_archive && indexEntry != nullptr ? g_archive->Entry(index) : nullptr;
    if (entry == nullptr)
        return false;
    ParseArchiveIndexEntry(indexEntry, *entry);
    g_archive->CloseDataFile();
    return true;
}

void ShutdownResourceArchive() {
    g_abortReads = true;
    platform::ScopedCriticalSection lock(g_archiveLock);
    g_archive.reset();
}

void SetArchiveContentSource(IArchiveContentSource* source) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    g_contentSource = source;
}

void* LoadArchiveResource(uint32_t index, void* destination, uint32_t offset, uint32_t size,
                          plume::IMemoryAllocator* allocator) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    SArchiveEntry* entry = g_archive ? g_archive->Entry(index) : nullptr;
    if (entry == nullptr)
        return nullptr;
    std::string contentPath;
    const bool redirected = FindContentFile(index, contentPath);
    const uint32_t whole = redirected ? g_archive->GetContentSize(*entry, contentPath)
                                      : (entry->fileNumber == ARCHIVE_FILE_ABSENT ? 0 : entry->size);
    if (whole == 0)
        return nullptr;

    if (offset >= whole)
        offset = 0;
    if (size == 0 || size > whole - offset)
        size = whole - offset;
    if (!redirected && (!g_archive->CheckEntry(*entry) || (entry->compressed && (offset != 0 || size != whole))))
        return nullptr;

    void* buffer = destination;
    if (buffer == nullptr) {
        const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_APP_DATA);
        buffer = allocator != nullptr ? allocator->AllocateAligned(size, 16, &attr) : AllocateArchiveResource(size);
        if (buffer == nullptr)
            return nullptr;
    }
    const bool read = redirected ? ReadContentFile(contentPath, static_cast<uint8_t*>(buffer), offset, size)
                                 : g_archive->ReadEntry(*entry, static_cast<uint8_t*>(buffer), offset, size);
    if (read)
        return buffer;
    if (destination == nullptr) {
        if (allocator != nullptr)
            allocator->Free(buffer);
        else
            FreeArchiveResource(buffer);
    }
    return nullptr;
}

uint32_t GetArchiveResourceSize(uint32_t index) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    SArchiveEntry* entry = g_archive ? g_archive->Entry(index) : nullptr;
    if (entry == nullptr)
        return 0;
    std::string contentPath;
    if (FindContentFile(index, contentPath))
        return g_archive->GetContentSize(*entry, contentPath);
    return entry->fileNumber == ARCHIVE_FILE_ABSENT ? 0 : entry->size;
}
