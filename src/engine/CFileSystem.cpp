/*
 * Places the file system object inside a buffer supplied by the caller and remembers that buffer,
 * so that Shutdown can hand it back.
 */
#include "engine/CFileSystem.h"

#include <new>

namespace plume {
namespace {
constexpr uint32_t WORKER_BITS = FS_CONFIG_DISC_WORKER | FS_CONFIG_HARD_DISK_WORKER | FS_CONFIG_NETWORK_WORKER;
constexpr uint32_t ROOT_SIZE = 128;
}  // namespace

uint32_t CFileSystem::GetRequiredSize(const S_FS_CONFIG& /*config*/) { return ROOT_SIZE + 64; }

int32_t CFileSystem::Create(CFileSystem** out, const S_FS_CONFIG& config, void* buffer, uint32_t bufferSize) {
    if (out == nullptr || buffer == nullptr || bufferSize < GetRequiredSize(config))
        return -1;
    const uint32_t mounts = config.mountSlots + ((config.flags & FS_CONFIG_MOUNT_CURRENT_DRIVE) ? 1 : 0);
    if ((config.flags & WORKER_BITS) == 0 || config.openFileSlots < 1 || mounts < 1)
        return -1;
    static_assert(sizeof(CFileSystem) <= ROOT_SIZE);
    // Rounding up to a 64-byte boundary skips at most 63 bytes; the 64 extra bytes in
    // GetRequiredSize cover them.
    const uintptr_t root = (reinterpret_cast<uintptr_t>(buffer) + 63) & ~uintptr_t{63};
    *out = new (reinterpret_cast<void*>(root)) CFileSystem(config, buffer);
    return 0;
}

void* CFileSystem::Shutdown() {
    // Read before the destructor ends the member's lifetime.
    void* buffer = m_buffer;
    this->~CFileSystem();
    return buffer;
}

}  // namespace plume
