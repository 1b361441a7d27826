#pragma once
#include "engine/scl/CSclResource.h"
#include "engine/scl/SclContainers.h"

#include <cstdint>

namespace plume::scl {

class CLayout;
class CPaneBase;

// A named set of panes of a layout, shown and hidden together by the dialogs.
class CPaneGroup final : public CSclResource {
public:
    // Null when the memory cannot be had.
    static CPaneGroup* Create(IMemoryAllocator* allocator, CLayout* layout, const char* name,
                              uint32_t memberCapacity);
    CPaneGroup(IMemoryAllocator* allocator, CLayout* layout);
    ~CPaneGroup() override;
    void Destroy() override;

    // Appends a member (one reference taken); false when no room can be made.
    bool AddMember(CPaneBase* pane);
    uint32_t GetMemberCount() const { return m_members.GetCount(); }
    CPaneBase* GetMember(uint32_t index) const { return index < m_members.GetCount() ? m_members[index] : nullptr; }
    const char* GetName() const { return m_name; }
    CLayout* GetLayout() const { return m_layout; }
    int16_t GetIndex() const { return m_index; }
    void SetIndex(int16_t index) { m_index = index; }

private:
    S_SCL_ARRAY_EX<CPaneBase*> m_members;
    CLayout* m_layout;
    IMemoryAllocator* m_allocator;
    char* m_name = nullptr;
    int16_t m_index = -1;
};

// A heap copy of a name with the layout usage tag; null for a null name or when the memory cannot be had.
char* CopyName(IMemoryAllocator* allocator, const char* name);

}  // namespace plume::scl
