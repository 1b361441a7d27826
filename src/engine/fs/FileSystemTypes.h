#pragma once
#include <cstdint>

namespace plume {

// Handle of an open file of the engine file system; 0 names nothing.
using FS_HANDLE = uint64_t;

// Results of every file-system operation: 0 or one of these.
enum E_FS_RESULT : int32_t {
    FS_OK = 0,
    FS_ERR_BAD_ARGUMENT = -1,
    FS_ERR_HAS_FILE_SYSTEM = -2,
    FS_ERR_ALREADY_STARTED = -3,
    FS_ERR_NO_MOUNT_SLOT = -4,
    FS_ERR_NO_SLOT = -5,
    FS_ERR_UNRESOLVED = -6,
    FS_ERR_ALREADY_MOUNTED = -7,
    FS_ERR_BUSY = -8,
    FS_ERR_NOTHING_TO_CANCEL = -9,
    FS_ERR_NO_WORKER = -10,
    FS_ERR_IN_USE = -11,
    FS_ERR_NO_FILE_SYSTEM = -12,
    FS_ERR_FAILED = -14,
    FS_ERR_NAME = -15,
    FS_ERR_STALE_HANDLE = -16,
    FS_ERR_NO_THREAD = -17,
    FS_ERR_WRONG_KIND = -18,
    FS_ERR_NOT_OPEN = -19,
    FS_ERR_CANCELLED = -20,
    FS_ERR_SHORT_TRANSFER = -21,
    FS_ERR_NOT_READABLE = -22,
    FS_ERR_NOT_WRITABLE = -23,
    FS_ERR_NO_MORE_FILES = -24,
    FS_ERR_NOT_FOUND = -26,
    FS_ERR_SYSTEM = -28,
    FS_ERR_EXISTS = -34,
};

// The one rule that turns a Win32 error into a file-system result.
int32_t FsResultFromWin32Error(uint32_t error);

// States of a request record.
enum E_FS_REQUEST_STATE : int32_t {
    FS_STATE_FREE = 0,
    FS_STATE_IDLE = 1,
    FS_STATE_OPENING = 2,
    FS_STATE_CLOSING = 3,
    FS_STATE_READING = 4,
    FS_STATE_WRITING = 5,
    FS_STATE_FLUSHING = 6,
    FS_STATE_CANCELLING = 7,
    FS_STATE_FAILED = 8,
};

// Open flags.
inline constexpr uint32_t FS_OPEN_READ = 0x1;
inline constexpr uint32_t FS_OPEN_WRITE = 0x2;
inline constexpr uint32_t FS_OPEN_CREATE = 0x4;
inline constexpr uint32_t FS_OPEN_KEEP = 0x8;
inline constexpr uint32_t FS_OPEN_BLOCK_CACHE = 0x40;
inline constexpr uint32_t FS_OPEN_CONTENT_CACHE = 0x80;
inline constexpr uint32_t FS_OPEN_NATIVE_PATH = 0x1000;
inline constexpr uint32_t FS_OPEN_MOUNTS_ONLY = 0x2000;

// Seek origins.
inline constexpr int FS_SEEK_SET = 0;
inline constexpr int FS_SEEK_CURRENT = 1;
inline constexpr int FS_SEEK_END = 2;

// Device classes, one worker each.
enum E_FS_DEVICE_CLASS : int {
    FS_DEVICE_DISC = 0,
    FS_DEVICE_HARD_DISK = 1,
    FS_DEVICE_NETWORK = 2,
};

// Drive classes as file information reports them.
enum E_FS_DRIVE_CLASS : uint32_t {
    FS_DRIVE_UNKNOWN = 0,
    FS_DRIVE_REMOVABLE = 1,
    FS_DRIVE_FIXED = 2,
    FS_DRIVE_REMOTE = 3,
    FS_DRIVE_CDROM = 4,
};

inline constexpr uint32_t FS_PATH_UNITS = 1024;    // paths, roots and directories, in UTF-16 units
inline constexpr uint32_t FS_DEVICE_UNITS = 256;   // device names

// A moment in local time.
struct S_FS_DATE_TIME {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t zero;
};
static_assert(sizeof(S_FS_DATE_TIME) == 8);

// What the file system tells about a file.
struct S_FS_FILE_INFO {
    uint32_t kind;        // 1 file, 2 directory
    uint32_t driveClass;  // E_FS_DRIVE_CLASS
    uint64_t size;
    S_FS_DATE_TIME created;
    S_FS_DATE_TIME written;
    S_FS_DATE_TIME accessed;
    char path[FS_PATH_UNITS];  // in the file system's code page
};

// Content-cache state of a file: bytes already copied into the cache and the file's size.
struct S_FS_CACHED_DATA {
    uint64_t cachedBytes;
    uint64_t size;
};

}  // namespace plume
