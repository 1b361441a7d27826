#include "data/ResourceArchive.h"

#include "data/ArchiveMemory.h"
#include "data/CChunkInflater.h"
#include "data/CFileReader.h"
#include "data/CFileReaderThread.h"
#include "data/SArchiveEntry.h"
#include "engine/DebugPrintf.h"
#include "engine/IMemoryAllocator.h"
#include "platform/base/CriticalSection.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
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

    bool Init(const std::string& folder) {
        m_abort = false;
        m_dataReader.SetAbortFlag(&m_abort);
        char dataPath[CFileReader::PATH_CAPACITY];
        std::snprintf(dataPath, sizeof(dataPath), "%s/LINKDATA%d.BIN", folder.c_str(), 0);
        if (!m_dataReader.SetPath(dataPath, 0, 0))
            return false;
        if (!ReadIndex(folder + "/LINKDATA.IDX"))
            return false;
        return m_worker.Start();
    }

    void Shutdown() {
        m_abort = true;
        m_worker.Stop();
        m_dataReader.Close();
    }

    const SArchiveEntry* Entry(uint32_t index) const { return index <= LAST_INDEX ? &m_entries[index] : nullptr; }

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

    std::atomic<bool> m_abort{false};
    CFileReader m_dataReader;
    CFileReaderThread m_worker;
    std::unique_ptr<SArchiveEntry[]> m_entries = std::make_unique<SArchiveEntry[]>(ARCHIVE_ENTRY_COUNT);
};

// The archive lock, and the archive while it is open. Both live for the whole process.
platform::CriticalSection g_archiveLock;
std::unique_ptr<CContentArchive> g_archive;

}  // namespace

bool InitResourceArchive() { return InitResourceArchive(ProgramFolder()); }

bool InitResourceArchive(const std::string& folder) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    g_archive.reset();
    auto archive = std::make_unique<CContentArchive>();
    if (!archive->Init(folder))
        return false;
    g_archive = std::move(archive);
    return true;
}

void ShutdownResourceArchive() {
    platform::ScopedCriticalSection lock(g_archiveLock);
    g_archive.reset();
}

void* LoadArchiveResource(uint32_t index, void* destination, uint32_t offset, uint32_t size,
                          plume::IMemoryAllocator* allocator) {
    platform::ScopedCriticalSection lock(g_archiveLock);
    const SArchiveEntry* entry = g_archive ? g_archive->Entry(index) : nullptr;
    if (entry == nullptr || entry->size == 0 || entry->fileNumber == ARCHIVE_FILE_ABSENT)
        return nullptr;

    if (offset >= entry->size)
        offset = 0;
    if (size == 0 || size > entry->size - offset)
        size = entry->size - offset;

    if (!g_archive->CheckEntry(*entry) || (entry->compressed && (offset != 0 || size != entry->size)))
        return nullptr;

    void* buffer = destination;
    if (buffer == nullptr) {
        const plume::S_ALLOC_ATTR attr(plume::USAGE_TAG_APP_DATA);
        buffer = allocator != nullptr ? allocator->AllocateAligned(size, 16, &attr) : AllocateArchiveResource(size);
        if (buffer == nullptr)
            return nullptr;
    }
    if (g_archive->ReadEntry(*entry, static_cast<uint8_t*>(buffer), offset, size))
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
    const SArchiveEntry* entry = g_archive ? g_archive->Entry(index) : nullptr;
    return entry != nullptr ? entry->size : 0;
}
