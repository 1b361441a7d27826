/*
 * Serves a stream's bytes from a memory block or a file through one Read. m_deviceType decides:
 * none means closed, memory reads from m_memory, and the other types read from m_file. Open
 * converts its path and continues in OpenW, which sets the type only after the file is open and
 * its size known, so a failed open leaves the object closed. Close resets it for another open.
 */
#include "sound/CSonelStrFile.h"

#include "platform/files/Drives.h"
#include "platform/files/HostPath.h"
#include "platform/files/TextConvert.h"
#include "platform/files/Win32Error.h"

#include <cstring>
#include <string>

namespace sonel {

namespace {

void ClearError(uint32_t* error) {
    if (error != nullptr)
        *error = 0;
}
void SetError(uint32_t* error, uint32_t value) {
    if (error != nullptr)
        *error = value;
}

}  // namespace

CSonelStrFile::~CSonelStrFile() = default;

// Keeps the pointer without copying. A block of size 0 opens as well, but any read of at least one
// byte then fails.
int32_t CSonelStrFile::OpenMemory(const void* address, uint32_t size, uint32_t* error) {
    ClearError(error);
    if (IsOpen())
        return STRFILE_ALREADY_OPEN;
    if (address == nullptr)
        return STRFILE_BAD_ARGUMENT;
    m_memory = static_cast<const uint8_t*>(address);
    m_size = size;
    m_deviceType = STRFILE_DEVICE_MEMORY;
    return STRFILE_OK;
}

int32_t CSonelStrFile::Open(const char* path, uint32_t* error) {
    ClearError(error);
    if (IsOpen())
        return STRFILE_ALREADY_OPEN;
    if (path == nullptr)
        return STRFILE_BAD_ARGUMENT;
    std::u16string wide;
    if (!platform::Utf8ToUtf16(path, &wide)) {
        SetError(error, platform::ERROR_INVALID_NAME);
        return STRFILE_OPEN_FAILED;
    }
    return OpenW(wide.c_str(), error);
}

int32_t CSonelStrFile::OpenW(const char16_t* path, uint32_t* error) {
    ClearError(error);
    if (IsOpen())
        return STRFILE_ALREADY_OPEN;
    if (path == nullptr)
        return STRFILE_BAD_ARGUMENT;
    std::u16string full;
    std::string host;
    // Each step runs only if the one before succeeded, so the caller gets the first error.
    uint32_t result = platform::GetFullPathName(path, &full);
    if (result == platform::ERROR_SUCCESS)
        result = platform::ResolveHostPath(full, &host);
    if (result == platform::ERROR_SUCCESS)
        result = m_file.Open(host, platform::FILE_ACCESS_READ, platform::FileCreation::OpenExisting);
    uint64_t size = 0;
    // Without a size the file is closed again, since the object still counts as not open.
    if (result == platform::ERROR_SUCCESS && (result = m_file.GetSize(&size)) != platform::ERROR_SUCCESS)
        m_file.Close();
    if (result != platform::ERROR_SUCCESS) {
        SetError(error, result);
        return STRFILE_OPEN_FAILED;
    }
    m_size = size;
    // The type of the drive the full name lies on ("X:\..."): fixed disk or optical drive, else other.
    m_deviceType = STRFILE_DEVICE_OTHER;
    // For "C:\a.bin" the root "C:\" is asked about. Names without a drive, or of 260 characters or
    // more, stay "other".
    if (full.size() >= 3 && full.size() < 260 && full[1] == u':' && full[2] == u'\\') {
        const platform::DriveType drive = platform::GetDriveType(std::u16string_view(full).substr(0, 3));
        if (drive == platform::DRIVE_FIXED)
            m_deviceType = STRFILE_DEVICE_FIXED;
        else if (drive == platform::DRIVE_CDROM)
            m_deviceType = STRFILE_DEVICE_OPTICAL;
    }
    return STRFILE_OK;
}

// The state is reset even if closing fails; that shows only in error, never in the result. Closing
// twice is fine.
int32_t CSonelStrFile::Close(uint32_t* error) {
    ClearError(error);
    if (m_file.IsOpen() && !m_file.Close())
        SetError(error, platform::ERROR_INVALID_HANDLE);
    m_size = 0;
    m_memory = nullptr;
    m_deviceType = STRFILE_DEVICE_NONE;
    return STRFILE_OK;
}

int32_t CSonelStrFile::Read(void* buffer, uint32_t size, uint64_t offset, uint32_t* error) {
    ClearError(error);
    if (!IsOpen())
        return STRFILE_NOT_OPEN;
    if (buffer == nullptr)
        return STRFILE_BAD_ARGUMENT;
    if (size == 0)
        return STRFILE_OK;
    if (m_deviceType == STRFILE_DEVICE_MEMORY) {
        if (m_memory == nullptr)
            return STRFILE_NOT_OPEN;
        // The offset is tested first so that the subtraction cannot wrap: in a 100-byte block, 20
        // bytes at offset 90 exceed the 10 left.
        if (offset > m_size || size > m_size - offset)
            return STRFILE_BAD_ARGUMENT;
        std::memcpy(buffer, m_memory + offset, size);
        return STRFILE_OK;
    }
    BeginAccess();
    size_t done = 0;
    const uint32_t result = m_file.ReadAt(offset, buffer, size, &done);
    // The owner may drop its last reference here, so only locals are used afterwards.
    EndAccess();
    if (result != platform::ERROR_SUCCESS) {
        SetError(error, result);
        return STRFILE_READ_FAILED;
    }
    // A short read fails with error left at 0, as no system call failed.
    return done == size ? STRFILE_OK : STRFILE_READ_FAILED;
}

// An offset equal to the size gives the end pointer, which must not be read.
const uint8_t* CSonelStrFile::GetMemoryAddress(uint64_t offset) const {
    if (m_deviceType != STRFILE_DEVICE_MEMORY || m_memory == nullptr || offset > m_size)
        return nullptr;
    return m_memory + offset;
}

// fetch_add returns the old count, so of two overlapping reads only the first calls AddRefOwner,
// and only the last to end calls ReleaseOwner.
void CSonelStrFile::BeginAccess() {
    if (m_busy.fetch_add(1, std::memory_order_acq_rel) == 0)
        AddRefOwner();
}

void CSonelStrFile::EndAccess() {
    if (m_busy.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ReleaseOwner();
}

}  // namespace sonel
