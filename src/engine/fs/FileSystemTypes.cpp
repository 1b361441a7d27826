/*
 * Maps Win32 error codes to engine results; unlisted codes, such as 5 (access denied), become
 * FS_ERR_SYSTEM.
 */
#include "engine/fs/FileSystemTypes.h"

namespace plume {

int32_t FsResultFromWin32Error(uint32_t error) {
    switch (error) {
    case 0: return FS_OK;
    case 2: return FS_ERR_NOT_FOUND;
    case 18: return FS_ERR_NO_MORE_FILES;
    case 160: return FS_ERR_BAD_ARGUMENT;
    case 183: return FS_ERR_EXISTS;
    default: return FS_ERR_SYSTEM;
    }
}

}  // namespace plume
