/*
 * Serves an input stream from one file-system handle, with each open, close, read and seek asked
 * for synchronously. Reads and skips answer with a byte count, and 0 covers a closed stream, a
 * missing file system and a failed call alike, so callers detect trouble by a count smaller than
 * they asked for.
 */
#include "engine/fs/CSimpleFileInputStream.h"

#include "engine/system/CDX9System.h"
#include "engine/fs/CFileSystem.h"

namespace plume {
namespace {

CFileSystem* FileSystem() {
    CDX9System* system = CDX9System::GetInstance();
    return system != nullptr ? system->GetFileSystem() : nullptr;
}

}  // namespace

bool CSimpleFileInputStream::Open(const char* path, uint32_t flags, uint32_t priority, uint32_t reserved) {
    Close();
    CFileSystem* fs = FileSystem();
    if (fs == nullptr)
        return false;
    // The old file is already closed, so a failed open leaves the stream closed. m_handle takes
    // the new value only on success.
    FS_HANDLE handle = 0;
    if (fs->Open(path, flags | FS_OPEN_READ, priority, &handle, reserved, false) != FS_OK)
        return false;
    m_handle = handle;
    return true;
}

int32_t CSimpleFileInputStream::Close() {
    if (m_handle == 0)
        return 0;
    CFileSystem* fs = FileSystem();
    const int32_t result = fs != nullptr ? fs->Close(&m_handle, false) : FS_ERR_NO_FILE_SYSTEM;
    // Dropped whatever the result, so a failed close cannot be repeated through this stream.
    m_handle = 0;
    return result;
}

int32_t CSimpleFileInputStream::ReadByte(uint8_t* out) {
    CFileSystem* fs = FileSystem();
    uint32_t done = 0;
    if (m_handle == 0 || fs == nullptr || fs->Read(m_handle, out, 1, &done, false) != FS_OK)
        return 0;
    return static_cast<int32_t>(done);
}

uint32_t CSimpleFileInputStream::Read(void* buffer, uint32_t offset, uint32_t length) {
    CFileSystem* fs = FileSystem();
    uint32_t done = 0;
    if (m_handle == 0 || fs == nullptr ||
        fs->Read(m_handle, static_cast<uint8_t*>(buffer) + offset, length, &done, false) != FS_OK)
        return 0;
    return done;
}

uint32_t CSimpleFileInputStream::Skip(uint32_t count) {
    CFileSystem* fs = FileSystem();
    if (m_handle == 0 || fs == nullptr)
        return 0;
    const uint64_t before = fs->GetPosition(m_handle);
    int64_t after = 0;
    if (fs->Seek(m_handle, count, FS_SEEK_CURRENT, &after, false) != FS_OK)
        return 0;
    // The distance really moved: from position 90, a skip of 20 that ends at 100 returns 10.
    return static_cast<uint32_t>(static_cast<uint64_t>(after) - before);
}

}  // namespace plume
