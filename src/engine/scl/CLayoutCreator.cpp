/*
 * Makes layouts that share one allocator, device and creation option, which are fixed in Create
 * and passed on to CLayout::Create by CreateLayout.
 */
#include "engine/scl/CLayoutCreator.h"

#include "engine/scl/CLayout.h"

namespace plume::scl {

CLayoutCreator* CLayoutCreator::Create(IMemoryAllocator* allocator, CDX9GraphicsDevice* device, uint32_t option) {
    if (allocator == nullptr)
        return nullptr;
    return NewEngineObject<CLayoutCreator>(allocator, USAGE_TAG_LAYOUT, allocator, device, option);
}

// The result is null when CLayout::Create fails; a null system gives a layout without a system job
// queue.
CLayout* CLayoutCreator::CreateLayout(CLayoutSystem* system, uint32_t textures, uint32_t panes, uint32_t groups,
                                      uint32_t sections) const {
    return CLayout::Create(m_allocator, m_device, m_option, textures, panes, groups, sections, system);
}

}  // namespace plume::scl
