#pragma once
#include "engine/scl/CPaneBase.h"
#include "engine/scl/CSclResource.h"
#include "engine/scl/ILayoutTextServices.h"
#include "engine/gfx/CDX9Texture.h"
#include "engine/scl/SclContainers.h"

#include <cstdint>
#include <mutex>

namespace plume::scl {

class CPaneGroup;
class CAnimationSectionInfo;
class CLayoutSystem;

// One loaded layout: its panes in draw order, its named texture slots, pane groups and animation sections,
// all in the memory of one allocator. Main thread only.
class CLayout final : public CSclResource {
public:
    static constexpr uint16_t kNoSlot = 0xFFFF;
    static constexpr uint32_t kInfoBytes = 40;

    // One named texture slot.
    struct S_RESOURCE_TEX_INFO {
        char* name;
        uint16_t slotIndex;
        uint8_t bound;
        CDX9Texture* texture;            // owned texture (one reference), null for a borrowed binding
        const S_DX9_TEX_BINDING* binding;  // what to draw with
        uint8_t info[kInfoBytes];           // first byte from the layout file, the rest zero
    };

    // What GetUnboundTextureInfo reports.
    struct S_UNBOUND_TEXTURE {
        const char* name;
        uint8_t info[kInfoBytes];
    };

    // Capacities are fixed here (see GrowPanes and GrowTextureSlots for the screens that add panes and slots).
    // creationOption 1 gives new panes the copy flag and counts draw-object bytes (the layout creator passes
    // its system's option). The layout holds a reference on system (may be null: a layout of its own, whose
    // text boxes queue no jobs). Null when memory fails.
    static CLayout* Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption,
                           uint32_t textureCapacity, uint32_t paneCapacity, uint32_t groupCapacity,
                           uint32_t sectionCapacity, CLayoutSystem* system = nullptr);
    CLayout(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption, CLayoutSystem* system);
    ~CLayout() override;
    void Destroy() override;

    // First pane in list order whose name equals name exactly (case-sensitive); null when none.
    CPaneBase* FindPane(const char* name) const;
    // A new pane of kind 0-3 appended to the pane list; null when the list is full, the kind is unknown or
    // memory fails. The caller receives the creation reference besides the list's one.
    CPaneBase* CreatePane(const char* name, uint32_t kind, uint32_t sizeWord, uint32_t childCapacity);
    // A new group or section appended to its array (one reference kept by the layout); null when the array
    // is full or memory fails. As with panes, the caller receives the creation reference as well.
    CPaneGroup* CreatePaneGroup(const char* name, uint32_t memberCapacity);
    CAnimationSectionInfo* CreateAnimationSection(const char* name, uint32_t groupCapacity);

    // Binds a texture (owned, or a borrowed binding) to the slot of that name, making the slot when absent.
    // Returns the slot index, or kNoSlot when nothing was bound.
    uint16_t RegisterTexture(const char* name, CDX9Texture* texture, const S_DX9_TEX_BINDING* borrowed,
                             const uint8_t* info, bool overwrite);
    uint16_t SetTexture(const char* name, CDX9Texture* texture, bool overwrite) {
        return RegisterTexture(name, texture, nullptr, nullptr, overwrite);
    }
    uint16_t SetTextureByName(const char* name, const S_DX9_TEX_BINDING* binding, bool overwrite) {
        return RegisterTexture(name, nullptr, binding, nullptr, overwrite);
    }
    // The binding of the slot with that index; false (out untouched) when there is none.
    bool FindTextureBinding(const S_DX9_TEX_BINDING** out, uint16_t slotIndex) const;
    // Name and info of the last unbound slot in array order; all zero when every slot is bound.
    S_UNBOUND_TEXTURE* GetUnboundTextureInfo(S_UNBOUND_TEXTURE* out) const;
    // Sizes of a frame's display-list buffers: vertex bytes, quad index bytes, draw-object bytes, parts,
    // texture entries.
    void CountDrawResources(uint32_t (&out)[5]) const;

    // The per-frame step: transforms, alphas and depths of every tree, then the depth sort when enabled.
    void Update(const float* cameraPos);
    void AnimateAll(float time);
    // Animates the member panes of the section's groups at the section's time after `elapsed` frames; true
    // while the section is still playing.
    bool AnimateSection(const CAnimationSectionInfo& section, double elapsed);
    void SetFlag9ForAll(uint32_t value);

    // Room for more panes or texture slots (screens that add their own panes).
    bool GrowPanes(uint32_t count) { return m_panes.Grow(count); }
    bool GrowTextureSlots(uint32_t count) { return m_textures.Grow(count); }

    const CPaneBase::PaneList& GetPanes() const { return m_panes; }
    uint32_t GetPaneCount() const { return m_panes.GetCount(); }
    uint32_t GetPaneCapacity() const { return m_panes.GetCapacity(); }
    uint32_t GetTextureCapacity() const { return m_textures.GetCapacity(); }
    uint32_t GetTextureSlotCount() const { return m_textures.GetCount(); }
    const S_RESOURCE_TEX_INFO& GetTextureSlot(uint32_t index) const { return m_textures[index]; }
    // Sets the info block of a slot (the reader copies the file's info byte).
    void SetTextureInfo(uint32_t index, const uint8_t* info);
    uint32_t GetBoundTextureCount() const { return m_boundCount; }
    uint32_t GetUnboundTextureCount() const { return m_unboundCount; }
    uint32_t GetGroupCount() const { return m_groups.GetCount(); }
    uint32_t GetGroupCapacity() const { return m_groups.GetCapacity(); }
    uint32_t GetSectionCapacity() const { return m_sections.GetCapacity(); }
    CPaneGroup* GetGroup(uint32_t index) const { return index < m_groups.GetCount() ? m_groups[index] : nullptr; }
    uint32_t GetSectionCount() const { return m_sections.GetCount(); }
    CAnimationSectionInfo* GetSection(uint32_t index) const {
        return index < m_sections.GetCount() ? m_sections[index] : nullptr;
    }
    IMemoryAllocator* GetAllocator() const { return m_allocator; }
    CDX9GraphicsDevice* GetDevice() const { return m_device; }
    CLayoutSystem* GetSystem() const { return m_system; }
    // The deferred-job service text boxes hand their old render targets to: the one set here, else the
    // layout system's job queue (null: none).
    ITextTargetJobs* GetTextJobs() const;
    void SetTextJobs(ITextTargetJobs* jobs) { m_textJobs = jobs; }
    // 0 when every pane gets flag bit 9.
    uint32_t GetFlag9Default() const { return m_flag9Default; }
    uint32_t GetCreationOption() const { return m_creationOption; }

    uint32_t settingsValue0 = 0;
    uint32_t settingsValue1 = 0;
    static constexpr uint32_t kFlagDepthSort = 0x1;
    uint32_t flags = 0;
    // The depth sort puts the nearest pane first (ascending depth); a layout composed by blending each pane
    // over what lies behind it sorts the farthest first instead.
    void SetFarthestFirst(bool farthestFirst) { m_farthestFirst = farthestFirst; }
    bool IsFarthestFirst() const { return m_farthestFirst; }

    // The render thread's pane animations change panes of layouts that the main thread updates and hands
    // to display lists: both sides hold this lock while they touch the panes' transforms and flags.
    std::recursive_mutex& GetPaneLock() const { return m_paneLock; }

private:
    bool ReserveAll(uint32_t textures, uint32_t panes, uint32_t groups, uint32_t sections);
    void SortByDepth();
    static void Bind(S_RESOURCE_TEX_INFO* slot, CDX9Texture* texture, const S_DX9_TEX_BINDING* borrowed);

    CPaneBase::PaneList m_panes;
    bool m_farthestFirst = false;
    S_SCL_ARRAY_EX<S_RESOURCE_TEX_INFO> m_textures;
    S_SCL_ARRAY_EX<CAnimationSectionInfo*> m_sections;
    S_SCL_ARRAY_EX<CPaneGroup*> m_groups;
    S_SCL_ARRAY_EX<CSclResource*> m_animators;
    IMemoryAllocator* m_allocator;
    CDX9GraphicsDevice* m_device;
    CLayoutSystem* m_system;  // one reference held
    ITextTargetJobs* m_textJobs = nullptr;
    uint32_t m_boundCount = 0;
    uint32_t m_unboundCount = 0;
    uint32_t m_creationOption;
    uint32_t m_flag9Default = 1;
    mutable std::recursive_mutex m_paneLock;
};

// Exact, case-sensitive name comparison (null never matches).
bool SameName(const char* a, const char* b);

}  // namespace plume::scl
