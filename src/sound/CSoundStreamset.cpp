#include "sound/CSoundStreamset.h"

#include <algorithm>

namespace plume {

void CSoundStreamset::Destroy() {
    // An attached handle belongs to someone else: it is only forgotten.
    if (m_file.IsAttached())
        m_file.Detach();
    else
        m_file.Close(nullptr);
    IMemoryAllocator* allocator = m_allocator;
    this->~CSoundStreamset();
    allocator->Free(this);
}

bool CSoundStreamset::GetTrack(uint32_t index, uint64_t* offset, uint64_t* end) const {
    uint32_t start;
    if (!m_table.GetTrackOffset(index, &start))
        return false;
    uint64_t next = m_table.GetFileSize();
    for (uint32_t i = 0; i < m_table.GetTrackCount(); ++i) {
        uint32_t other;
        if (m_table.GetTrackOffset(i, &other) && other > start)
            next = std::min<uint64_t>(next, other);
    }
    *offset = start;
    *end = next;
    return true;
}

}  // namespace plume
