#include "sound/CSoundStreamset.h"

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
    return m_table.GetTrackRange(index, offset, end);
}

}  // namespace plume
