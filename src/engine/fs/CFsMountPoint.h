#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "platform/base/CriticalSection.h"

#include <cstdint>

namespace plume {

class CFsWorker;
struct CFsRequest;

// A device name that stands for a drive. One per mount slot; each worker also embeds one with empty name
// and root for files opened by native path. Strings are NUL-terminated UTF-16.
struct CFsMountPoint {
    uint32_t index = 0;
    char16_t deviceName[FS_DEVICE_UNITS] = {};
    char16_t nativeRoot[FS_PATH_UNITS] = {};
    char16_t currentDirectory[FS_PATH_UNITS] = {};  // mount-relative, "" or "/a/b"
    CFsWorker* worker = nullptr;                     // null while the record is free
    CFsRequest* requests = nullptr;                  // requests opened through this mount
    uint32_t requestCount = 0;
    uint32_t userValue = 0;
    platform::CriticalSection lock;
    CFsMountPoint* next = nullptr;  // free list or mounted list (newest first)
};

}  // namespace plume
