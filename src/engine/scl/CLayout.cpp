/*
 * Builds and runs a layout: it creates panes, groups and sections into arrays reserved up front,
 * binds textures to named slots, and updates and animates the panes. CreatePane, CreatePaneGroup
 * and CreateAnimationSection refuse to go past the reserved capacity, and each object they return
 * carries two references, one for the layout and one for the caller. Draw code reaches a texture
 * through its slot index, which RegisterTexture hands out and FindTextureBinding resolves. Update
 * refreshes the trees from their roots and then sorts by the new depths. Only Update takes the
 * pane lock here; the animation calls leave locking to their caller.
 */
#include "engine/scl/CLayout.h"

#include "engine/system/EngineObject.h"
#include "engine/scl/CAnimationSectionInfo.h"
#include "engine/scl/CLayoutSystem.h"
#include "engine/scl/CNullPane.h"
#include "engine/scl/CPaneGroup.h"
#include "engine/scl/CPicturePane.h"
#include "engine/scl/CWindowPane.h"
#include "engine/scl/LayoutPaneFactory.h"

#include <cstring>

namespace plume::scl {

// The null tests come first because strcmp must not be given null; they also keep two unnamed
// items from matching each other.
bool SameName(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

CLayout::CLayout(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption,
                 CLayoutSystem* system)
    : m_allocator(allocator), m_device(device), m_system(system), m_creationOption(creationOption) {
    // Keeps the system alive for as long as GetTextJobs may return it; the destructor gives this
    // reference back last.
    SafeAddRef(m_system);
    m_panes.SetAllocator(allocator);
    m_textures.SetAllocator(allocator);
    m_sections.SetAllocator(allocator);
    m_groups.SetAllocator(allocator);
    m_animators.SetAllocator(allocator);
}

CLayout::~CLayout() {
    for (S_RESOURCE_TEX_INFO& slot : m_textures) {
        if (slot.name != nullptr)
            m_allocator->Free(slot.name);
        if (slot.texture != nullptr)
            slot.texture->Release();
    }
    m_textures.Release();
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node)) {
        // A pane may outlive the layout through a reference held elsewhere, so its links to the
        // layout and to the list node are cut before the list's reference goes.
        node->element->AttachToLayout(nullptr, nullptr);
        node->element->ReleaseRef();
    }
    m_panes.Release();
    for (CAnimationSectionInfo* section : m_sections)
        section->ReleaseRef();
    m_sections.Release();
    for (CPaneGroup* group : m_groups)
        group->ReleaseRef();
    m_groups.Release();
    for (CSclResource* animator : m_animators)
        animator->ReleaseRef();
    m_animators.Release();
    SafeRelease(m_system);
}

// A service set with SetTextJobs wins over the system. With neither, the result is null and
// callers must handle that, as RegisterTexture does.
ITextTargetJobs* CLayout::GetTextJobs() const {
    if (m_textJobs != nullptr)
        return m_textJobs;
    return m_system;
}

CLayout* CLayout::Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t creationOption,
                         uint32_t textureCapacity, uint32_t paneCapacity, uint32_t groupCapacity,
                         uint32_t sectionCapacity, CLayoutSystem* system) {
    if (allocator == nullptr)
        return nullptr;
    auto* layout = NewEngineObject<CLayout>(allocator, USAGE_TAG_LAYOUT, allocator, device, creationOption, system);
    if (layout == nullptr)
        return nullptr;
    // Reserving may fail halfway; Destroy then cleans up whatever was already obtained, and no
    // half-built layout is returned.
    if (!layout->ReserveAll(textureCapacity, paneCapacity, groupCapacity, sectionCapacity)) {
        layout->Destroy();
        return nullptr;
    }
    return layout;
}

// Stops at the first reservation that fails. The animator array has a fixed room of 10, while the
// other sizes come from the caller.
bool CLayout::ReserveAll(uint32_t textures, uint32_t panes, uint32_t groups, uint32_t sections) {
    return m_textures.Reserve(textures) && m_panes.Reserve(panes) && m_groups.Reserve(groups) &&
           m_sections.Reserve(sections) && m_animators.Reserve(10);
}

void CLayout::Destroy() { DestroyInto(m_allocator, this); }

CPaneBase* CLayout::FindPane(const char* name) const {
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node))
        if (SameName(node->element->GetName(), name))
            return node->element;
    return nullptr;
}

CPaneBase* CLayout::CreatePane(const char* name, uint32_t kind, uint32_t sizeWord, uint32_t childCapacity) {
    if (m_panes.GetCount() >= m_panes.GetCapacity())
        return nullptr;
    // The size word packs two signed 16-bit values, width in the low half and height in the high
    // half: 0x00200040 gives width 64 and height 32.
    const auto width = static_cast<int16_t>(sizeWord & 0xFFFF);
    const auto height = static_cast<int16_t>(sizeWord >> 16);
    CPaneBase* pane = nullptr;
    switch (kind) {
    case PANE_KIND_NULL: pane = CNullPane::Create(m_allocator, this, width, height, childCapacity); break;
    case PANE_KIND_PICTURE: pane = CPicturePane::Create(m_allocator, this, width, height, childCapacity); break;
    case PANE_KIND_TEXT_BOX: pane = CreateTextBoxPane(m_allocator, this, width, height, childCapacity); break;
    case PANE_KIND_WINDOW: pane = CWindowPane::Create(m_allocator, this, width, height, childCapacity); break;
    default: return nullptr;
    }
    if (pane == nullptr)
        return nullptr;
    // A null or empty name is allowed and leaves the pane without a SetName call. If naming fails,
    // releasing the creation reference drops the pane before it enters the list.
    if (name != nullptr && name[0] != '\0' && !pane->SetName(name)) {
        pane->ReleaseRef();
        return nullptr;
    }
    if (m_creationOption == 1)
        pane->SetFlag(PANE_FLAG_COPY, true);
    // Applies the last value given to SetFlag9ForAll, so panes made later agree with those already
    // in the list. The default is 1, which leaves the flag off.
    if (m_flag9Default == 0)
        pane->SetFlag(PANE_FLAG_FULL_PATH, true);
    auto* node = m_panes.Push(pane);
    if (node == nullptr) {
        pane->ReleaseRef();
        return nullptr;
    }
    // This second reference belongs to the list and is released by the destructor; the creation
    // reference passes to the caller.
    pane->AddRef();
    pane->AttachToLayout(this, node);
    // The id is the pane's position at creation, from 0. SortByDepth moves panes without assigning
    // new ids, so an id is not a current list position.
    pane->SetPaneId(static_cast<uint16_t>(m_panes.GetCount() - 1));
    return pane;
}

CPaneGroup* CLayout::CreatePaneGroup(const char* name, uint32_t memberCapacity) {
    if (m_groups.GetCount() >= m_groups.GetCapacity())
        return nullptr;
    CPaneGroup* group = CPaneGroup::Create(m_allocator, this, name, memberCapacity);
    if (group == nullptr)
        return nullptr;
    m_groups.Push(group);  // room checked above
    group->AddRef();
    // The group's index matches its place in m_groups, which is what GetGroup takes.
    group->SetIndex(static_cast<int16_t>(m_groups.GetCount() - 1));
    return group;
}

CAnimationSectionInfo* CLayout::CreateAnimationSection(const char* name, uint32_t groupCapacity) {
    if (m_sections.GetCount() >= m_sections.GetCapacity())
        return nullptr;
    CAnimationSectionInfo* section = CAnimationSectionInfo::Create(m_allocator, this, name, groupCapacity);
    if (section == nullptr)
        return nullptr;
    m_sections.Push(section);  // room checked above
    section->AddRef();
    return section;
}

// Overwrites the slot without releasing an earlier texture, so the caller must save that pointer
// first. An owned binding points into the texture and stays valid through the slot's reference; a
// borrowed one must be kept alive by its owner.
void CLayout::Bind(S_RESOURCE_TEX_INFO* slot, CDX9Texture* texture, const S_DX9_TEX_BINDING* borrowed) {
    if (texture != nullptr) {
        texture->AddRef();
        slot->texture = texture;
        slot->binding = &texture->Binding();
    } else {
        slot->texture = nullptr;
        slot->binding = borrowed;
    }
    slot->bound = 1;
}

uint16_t CLayout::RegisterTexture(const char* name, CDX9Texture* texture, const S_DX9_TEX_BINDING* borrowed,
                                  const uint8_t* info, bool overwrite) {
    const bool given = texture != nullptr || borrowed != nullptr;
    for (S_RESOURCE_TEX_INFO& slot : m_textures) {
        if (!SameName(slot.name, name))
            continue;
        // A bound slot is left alone unless overwrite is set, and the caller then gets kNoSlot
        // even though the name exists.
        if (!given || (slot.bound && !overwrite))
            return kNoSlot;
        // Binding the texture already bound changes nothing (and must not drop its last reference).
        const bool same = slot.bound && texture != nullptr && slot.texture == texture;
        // Saved before Bind overwrites the pointer. It stays null when the old binding was
        // borrowed, since the slot holds no reference to give back.
        CDX9Texture* replaced = slot.bound && !same ? slot.texture : nullptr;
        if (!slot.bound) {
            --m_unboundCount;
            ++m_boundCount;
        }
        if (!same)
            Bind(&slot, texture, borrowed);
        // The render side may still draw the replaced texture from a display list built before: its release
        // waits for the render side when the deferred jobs take it, else it goes at once.
        if (replaced != nullptr) {
            ITextTargetJobs* jobs = GetTextJobs();
            if (jobs == nullptr || !jobs->QueueTextureRelease(replaced))
                replaced->Release();
        }
        if (info != nullptr)
            std::memcpy(slot.info, info, kInfoBytes);
        return slot.slotIndex;
    }
    if (name == nullptr || m_textures.GetCount() >= m_textures.GetCapacity())
        return kNoSlot;
    S_RESOURCE_TEX_INFO slot{};
    // The slot keeps its own copy of the name, which the destructor frees through the same
    // allocator.
    slot.name = CopyName(m_allocator, name);
    if (slot.name == nullptr)
        return kNoSlot;
    // Slots are only ever appended here, so the index equals the array position and stays valid
    // for panes that store it.
    slot.slotIndex = static_cast<uint16_t>(m_textures.GetCount());
    if (info != nullptr)
        std::memcpy(slot.info, info, kInfoBytes);
    uint16_t result = kNoSlot;
    if (given) {
        Bind(&slot, texture, borrowed);
        ++m_boundCount;
        result = slot.slotIndex;
    } else {
        // The slot is added but has nothing to draw with, so the call still returns kNoSlot. A
        // later call with the same name and a texture binds it and returns its index.
        ++m_unboundCount;
    }
    m_textures.Push(slot);  // room checked above
    return result;
}

void CLayout::SetTextureInfo(uint32_t index, const uint8_t* info) {
    if (index < m_textures.GetCount() && info != nullptr)
        std::memcpy(m_textures[index].info, info, kInfoBytes);
}

bool CLayout::FindTextureBinding(const S_DX9_TEX_BINDING** out, uint16_t slotIndex) const {
    for (const S_RESOURCE_TEX_INFO& slot : m_textures) {
        if (slot.slotIndex == slotIndex) {
            // An unbound slot counts as not found, so the caller does not receive a null binding
            // as a success.
            if (!slot.bound)
                return false;
            *out = slot.binding;
            return true;
        }
    }
    return false;
}

CLayout::S_UNBOUND_TEXTURE* CLayout::GetUnboundTextureInfo(S_UNBOUND_TEXTURE* out) const {
    std::memset(out, 0, sizeof(*out));
    for (const S_RESOURCE_TEX_INFO& slot : m_textures) {
        // The loop does not stop at a hit, so with slots 1 and 3 unbound slot 3 is reported. The
        // name is the layout's own string, not a copy, and must not outlive the layout.
        if (slot.bound)
            continue;
        out->name = slot.name;
        std::memcpy(out->info, slot.info, kInfoBytes);
    }
    return out;
}

void CLayout::CountDrawResources(uint32_t (&out)[5]) const {
    for (uint32_t& value : out)
        value = 0;
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node)) {
        const CPaneBase* pane = node->element;
        out[0] += pane->GetVertexBytes();
        out[1] += pane->GetQuadBytes();
        out[3] += pane->GetPartCount();
        if (m_creationOption == 1)
            out[2] += pane->GetDrawObjectBytes();
        // A text box needs three texture entries beyond the bound slots: two text boxes and 5
        // bound slots give 11.
        if (pane->GetKind() == PANE_KIND_TEXT_BOX)
            out[4] += 3;
    }
    out[4] += m_boundCount;
}

void CLayout::Update(const float* cameraPos) {
    std::lock_guard<std::recursive_mutex> lock(m_paneLock);
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node)) {
        CPaneBase* pane = node->element;
        // Children are reached through their root by the two tree calls below, so handling them
        // here as well would repeat the work.
        if (pane->GetParent() != nullptr)
            continue;
        pane->PropagateTransforms();
        pane->UpdateAlphaAndDepthTree(cameraPos);
    }
    // Must follow the loop, because the sort compares the depths just computed.
    if ((flags & kFlagDepthSort) != 0)
        SortByDepth();
}

// Bubble sort on the linked list: each pass carries the pane that belongs last to the end, so
// count - 1 passes are enough. Nearest first, depths 3, 1, 2 become 1, 3, 2 and then 1, 2, 3 in
// the first pass. Whole nodes are swapped, so each pane keeps the node it was attached with.
void CLayout::SortByDepth() {
    const uint32_t count = m_panes.GetCount();
    for (uint32_t pass = 1; pass < count; ++pass) {
        auto* node = m_panes.First();
        while (node != nullptr) {
            auto* next = m_panes.Next(node);
            if (next == nullptr)
                break;
            const float first = node->element->GetDepth();
            const float second = next->element->GetDepth();
            // Depths that differ by no more than the tolerance are not swapped, so panes at equal
            // depth keep their order from frame to frame.
            if ((m_farthestFirst ? second - first : first - second) > kFloatTolerance) {
                m_panes.SwapNodes(node, next);
                // node moved one place on; it is compared with its new successor next.
            } else {
                node = next;
            }
        }
    }
}

void CLayout::AnimateAll(float time) {
    // One entry per attribute kind. If kAttributeKindCount grows, the missing entries become false
    // and the new kinds would not be animated.
    static constexpr bool kAll[kAttributeKindCount] = {true, true, true, true, true, true, true};
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node))
        node->element->Animate(time, kAll);
}

bool CLayout::AnimateSection(const CAnimationSectionInfo& section, double elapsed) {
    static constexpr bool kAll[kAttributeKindCount] = {true, true, true, true, true, true, true};
    double time = 0.0;
    // The members are animated even when this returns false, so a section that has ended still
    // applies the time it reports. Time stays 0 if none is written.
    const bool playing = section.GetTimeAt(elapsed, &time);
    for (uint32_t g = 0; g < section.GetGroupCount(); ++g) {
        const CPaneGroup* group = section.GetGroup(g);
        for (uint32_t m = 0; m < group->GetMemberCount(); ++m)
            group->GetMember(m)->Animate(static_cast<float>(time), kAll);
    }
    return playing;
}

// The sense is inverted: 0 sets the flag and any other value clears it. The value is stored as
// well, for panes created later.
void CLayout::SetFlag9ForAll(uint32_t value) {
    m_flag9Default = value;
    for (auto* node = m_panes.First(); node != nullptr; node = m_panes.Next(node))
        node->element->SetFlag(PANE_FLAG_FULL_PATH, value == 0);
}

}  // namespace plume::scl
