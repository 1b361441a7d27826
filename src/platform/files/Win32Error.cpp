/*
 * Maps errno values to Win32 errors in one switch; several share a result, so the mapping cannot
 * be reversed.
 */
#include "platform/files/Win32Error.h"

#include <cerrno>

namespace platform {

uint32_t Win32ErrorFromErrno(int error) {
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EEXIST:
    // Also the answer for a folder that still has entries when a removal fails with ENOTEMPTY.
    case ENOTEMPTY: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_BAD_ARGUMENTS;
    case EIO: return ERROR_IO_DEVICE;
    default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace platform
