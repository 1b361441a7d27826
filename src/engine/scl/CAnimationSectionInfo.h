#pragma once
#include "engine/scl/CSclResource.h"
#include "engine/scl/SclContainers.h"

#include <cstdint>

namespace plume::scl {

class CLayout;
class CPaneGroup;

// A named range of an animation with the pane groups it drives. The layout keeps sections for the screens,
// which play them through CLayout::AnimateSection.
class CAnimationSectionInfo final : public CSclResource {
public:
    static constexpr uint32_t kAllFlags = 0x7F;

    static CAnimationSectionInfo* Create(IMemoryAllocator* allocator, CLayout* layout, const char* name,
                                         uint32_t groupCapacity);
    CAnimationSectionInfo(IMemoryAllocator* allocator, CLayout* layout);
    ~CAnimationSectionInfo() override;
    void Destroy() override;

    // Appends a group (one reference taken).
    bool AddGroup(CPaneGroup* group);
    uint32_t GetGroupCount() const { return m_groups.GetCount(); }
    CPaneGroup* GetGroup(uint32_t index) const { return index < m_groups.GetCount() ? m_groups[index] : nullptr; }
    const char* GetName() const { return m_name; }
    CLayout* GetLayout() const { return m_layout; }

    // Curve time of the section after `elapsed` frames since it started: it runs from start to end, plays
    // `count` times (0 repeats without end) and then rests at end. True while it is still playing.
    bool GetTimeAt(double elapsed, double* time) const;

    uint16_t start = 0;
    uint16_t end = 0;
    uint32_t flags = kAllFlags;
    uint32_t count = 1;

private:
    IMemoryAllocator* m_allocator;
    CLayout* m_layout;
    char* m_name = nullptr;
    S_SCL_ARRAY_EX<CPaneGroup*> m_groups;
};

}  // namespace plume::scl
