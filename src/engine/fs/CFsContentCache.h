#pragma once
#include "engine/fs/FileSystemTypes.h"

#include <cstdint>

namespace plume {

// The file-content cache copies whole files from a slow device into a cache file on another device. It
// is active only once a cache file is attached, and nothing in this program attaches one, so this keeps
// only its inactive form: its area is reserved and accepted, every look-up misses, and GetCachedData
// answers {0, 0}. Opens with the content-cache flag then read from their own file as usual.
class CFsContentCache {
public:
    static constexpr uint32_t ENTRY_SIZE = 2176;  // an entry record: name, keys, unit run and links

    bool Init(void* area, uint32_t size, uint32_t entries);
    bool IsActive() const { return false; }
    void GetCachedData(S_FS_CACHED_DATA* out) const { *out = S_FS_CACHED_DATA{0, 0}; }
    void* Term();

private:
    void* m_area = nullptr;
    uint32_t m_entries = 0;
};

}  // namespace plume
