#pragma once
#include "engine/S_FS_CONFIG.h"

#include <cstdint>

namespace plume {

// The engine's file system, built inside a buffer that the system object allocates for it.
class CFileSystem {
public:
    // Bytes the file system needs for this configuration.
    static uint32_t GetRequiredSize(const S_FS_CONFIG& config);
    // Builds the file system in the buffer. 0 on success; -1 for a null out or buffer, a buffer smaller
    // than GetRequiredSize, or a configuration that cannot work.
    static int32_t Create(CFileSystem** out, const S_FS_CONFIG& config, void* buffer, uint32_t bufferSize);
    // Tears the file system down and hands back the buffer it was built in.
    void* Shutdown();

    const S_FS_CONFIG& GetConfig() const { return m_config; }

private:
    CFileSystem(const S_FS_CONFIG& config, void* buffer) : m_config(config), m_buffer(buffer) {}

    S_FS_CONFIG m_config;
    void* m_buffer;
};

}  // namespace plume
