#pragma once
#include <cstdint>

namespace platform {

// Error values of the file layer, numbered as the Win32 errors that the engine maps to its own codes.
enum Win32Error : uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_NO_MORE_FILES = 18,
    ERROR_GEN_FAILURE = 31,
    ERROR_BAD_NETPATH = 53,
    ERROR_DISK_FULL = 112,
    ERROR_INVALID_NAME = 123,
    ERROR_BAD_ARGUMENTS = 160,
    ERROR_BAD_PATHNAME = 161,
    ERROR_ALREADY_EXISTS = 183,
    ERROR_FILENAME_EXCED_RANGE = 206,
    ERROR_IO_DEVICE = 1117,
};

// The Win32 error that stands for a POSIX errno value.
uint32_t Win32ErrorFromErrno(int error);

}  // namespace platform
