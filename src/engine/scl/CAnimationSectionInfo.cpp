/*
 * Builds animation sections, holds references on their pane groups and maps elapsed frames to
 * curve time. Create returns a section with its name and group array ready, or null with nothing
 * left behind.
 */
#include "engine/scl/CAnimationSectionInfo.h"

#include "engine/system/EngineObject.h"
#include "engine/scl/CPaneGroup.h"

#include <cmath>

namespace plume::scl {

CAnimationSectionInfo::CAnimationSectionInfo(IMemoryAllocator* allocator, CLayout* layout)
    : m_allocator(allocator), m_layout(layout) {
    m_groups.SetAllocator(allocator);
}

CAnimationSectionInfo::~CAnimationSectionInfo() {
    for (CPaneGroup* group : m_groups)
        group->ReleaseRef();
    m_groups.Clear();
    if (m_name != nullptr)
        m_allocator->Free(m_name);
}

CAnimationSectionInfo* CAnimationSectionInfo::Create(IMemoryAllocator* allocator, CLayout* layout,
                                                     const char* name, uint32_t groupCapacity) {
    auto* section = NewEngineObject<CAnimationSectionInfo>(allocator, USAGE_TAG_LAYOUT, allocator, layout);
    if (section == nullptr)
        return nullptr;
    section->m_name = CopyName(allocator, name);
    // A null name is allowed, so only a failed copy of a real one counts as failure.
    if ((name != nullptr && section->m_name == nullptr) || !section->m_groups.Reserve(groupCapacity)) {
        section->Destroy();
        return nullptr;
    }
    return section;
}

void CAnimationSectionInfo::Destroy() { DestroyInto(m_allocator, this); }

// The reference is taken only after Push succeeds, so a refused group keeps its count.
bool CAnimationSectionInfo::AddGroup(CPaneGroup* group) {
    if (group == nullptr || !m_groups.Push(group))
        return false;
    group->AddRef();
    return true;
}

bool CAnimationSectionInfo::GetTimeAt(double elapsed, double* time) const {
    const double length = static_cast<double>(end) - static_cast<double>(start);
    // Written as a negation so that NaN also lands here.
    if (!(elapsed > 0.0)) {
        *time = start;
        return length > 0.0;
    }
    if (length <= 0.0) {
        *time = start;
        return false;
    }
    // Must precede fmod, which would wrap the finish back to start. With start 10, end 30 and
    // count 2, elapsed 25 gives 15, while 40 rests at 30.
    if (count != 0 && elapsed >= length * count) {
        *time = end;
        return false;
    }
    *time = start + std::fmod(elapsed, length);
    return true;
}

}  // namespace plume::scl
