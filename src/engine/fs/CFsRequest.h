#pragma once
#include "engine/fs/FileSystemTypes.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Event.h"

#include <cstdint>

namespace plume {

struct CFsMountPoint;
struct CFsOpenFile;

// One request slot: an open file as a handle sees it, and the operation it runs. A handle names a slot by
// its index together with the value it was issued; both must match for the handle to be live.
struct CFsRequest {
    uint32_t index = 0;
    FS_HANDLE handle = 0;  // the handle issued for this slot, 0 while free
    int32_t kind = -1;     // 0 file (the only kind made)
    int32_t state = FS_STATE_FREE;
    CFsMountPoint* mount = nullptr;
    uint32_t priority = 2;  // 0 (lowest) to 7
    uint32_t flags = 0;
    CFsOpenFile* file = nullptr;
    uint64_t base = 0;      // a window's offset in its file
    uint64_t size = 0;      // a window's size is fixed
    uint64_t position = 0;
    bool window = false;
    uint8_t* buffer = nullptr;  // transfer buffer
    uint64_t remaining = 0;     // bytes still to transfer
    uint64_t transferOffset = 0;
    bool viaContentCache = false;
    int32_t error = 0;  // kept while the state is 8

    // Worker queue links; queuedPriority is the queue the request sits in, -1 when in none.
    CFsRequest* queuePrev = nullptr;
    CFsRequest* queueNext = nullptr;
    int32_t queuedPriority = -1;
    // Mount links.
    CFsRequest* mountPrev = nullptr;
    CFsRequest* mountNext = nullptr;

    platform::CriticalSection lock;
    // Set whenever the request is not busy.
    platform::Event done{platform::Event::ResetMode::Manual, true};
};

}  // namespace plume
