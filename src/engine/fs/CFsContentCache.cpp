/*
 * Records whether the given area can hold the requested entry records, and hands the area back on
 * Term.
 */
#include "engine/fs/CFsContentCache.h"

namespace plume {

bool CFsContentCache::Init(void* area, uint32_t size, uint32_t entries) {
    m_area = area;
    m_entries = (area != nullptr && uint64_t{entries} * ENTRY_SIZE <= size) ? entries : 0;
    return m_entries != 0;
}

void* CFsContentCache::Term() {
    m_entries = 0;
    return m_area;
}

}  // namespace plume
