/*
 * Builds and tears down a group that owns a private copy of its name and one reference on each
 * member pane. Create allocates the object, copies the name and reserves the member array;
 * AddMember then fills it, and the destructor gives the references back. The layout pointer is
 * only stored, with no reference taken here.
 */
#include "engine/scl/CPaneGroup.h"

#include "engine/system/EngineObject.h"
#include "engine/scl/CPaneBase.h"

#include <cstring>

namespace plume::scl {

char* CopyName(IMemoryAllocator* allocator, const char* name) {
    if (name == nullptr)
        return nullptr;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(allocator->Allocate(static_cast<uint32_t>(length + 1), LayoutAllocAttr()));
    if (copy != nullptr)
        std::memcpy(copy, name, length + 1);
    return copy;
}

CPaneGroup::CPaneGroup(IMemoryAllocator* allocator, CLayout* layout) : m_layout(layout), m_allocator(allocator) {
    m_members.SetAllocator(allocator);
}

CPaneGroup::~CPaneGroup() {
    if (m_name != nullptr)
        m_allocator->Free(m_name);
    for (CPaneBase* member : m_members)
        member->ReleaseRef();
}

CPaneGroup* CPaneGroup::Create(IMemoryAllocator* allocator, CLayout* layout, const char* name,
                               uint32_t memberCapacity) {
    auto* group = NewEngineObject<CPaneGroup>(allocator, USAGE_TAG_LAYOUT, allocator, layout);
    if (group == nullptr)
        return nullptr;
    group->m_name = CopyName(allocator, name);
    // A null name is allowed, so a null copy counts as a failure only when a name was given.
    if ((name != nullptr && group->m_name == nullptr) || !group->m_members.Reserve(memberCapacity)) {
        group->Destroy();
        return nullptr;
    }
    return group;
}

void CPaneGroup::Destroy() { DestroyInto(m_allocator, this); }

bool CPaneGroup::AddMember(CPaneBase* pane) {
    if (pane == nullptr || !m_members.Push(pane))
        return false;
    // Taken only after the push succeeded, so a refused pane keeps its count unchanged.
    pane->AddRef();
    return true;
}

}  // namespace plume::scl
