#pragma once
#include <cstdint>

namespace plume {

// File-system flags.
inline constexpr uint32_t FS_CONFIG_DISC_WORKER = 0x1;
inline constexpr uint32_t FS_CONFIG_HARD_DISK_WORKER = 0x2;
inline constexpr uint32_t FS_CONFIG_NETWORK_WORKER = 0x4;
inline constexpr uint32_t FS_CONFIG_SLASH_DEVICE_NAMES = 0x10000;
inline constexpr uint32_t FS_CONFIG_MOUNT_CURRENT_DRIVE = 0x20000;
inline constexpr uint32_t FS_CONFIG_NATIVE_PATHS = 0x40000;
inline constexpr uint32_t FS_CONFIG_BLOCK_CACHE = 0x80000;
inline constexpr uint32_t FS_CONFIG_CONTENT_CACHE = 0x100000;
inline constexpr uint32_t FS_CONFIG_UTF8_NAMES = 0x200000;

// How the engine's file system is built: six 32-bit words.
struct S_FS_CONFIG {
    uint32_t flags = 0x20007;
    uint32_t openFileSlots = 5;
    uint32_t mountSlots = 0;
    int32_t workerPriority = 1;  // Win32-style thread priority of every worker, -2 to 2
    uint32_t blockCacheSize = 0;
    uint32_t contentCacheEntries = 0;
};
static_assert(sizeof(S_FS_CONFIG) == 24);

}  // namespace plume
