#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/files/File.h"

#include <cstdint>

namespace plume {

struct CFsMountPoint;

// One open file, shared by the request that opened it and by the windows opened on it.
struct CFsOpenFile {
    platform::CriticalSection lock;
    uint32_t kind = 0;   // 0 free, 1 file
    uint32_t flags = 0;  // open flags
    platform::File file; // the OS handle; not open stands for -1
    char16_t path[FS_PATH_UNITS] = {};  // mount-relative, '/'-separated, starting with '/'
    S_FS_DATE_TIME created = {};
    S_FS_DATE_TIME written = {};
    S_FS_DATE_TIME accessed = {};
    uint64_t size = 0;
    uint32_t driveClass = 0;
    CFsMountPoint* mount = nullptr;
    uint32_t openCount = 0;  // 1 for a plain open, + 1 per window on it
};

}  // namespace plume
