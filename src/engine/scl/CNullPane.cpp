#include "engine/scl/CNullPane.h"

#include "engine/EngineObject.h"

namespace plume::scl {

CNullPane::CNullPane(IMemoryAllocator* allocator, CLayout* layout)
    : CPaneBase(allocator, PANE_KIND_NULL, layout, 1) {}

CNullPane* CNullPane::Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity) {
    auto* pane = NewEngineObject<CNullPane>(allocator, USAGE_TAG_LAYOUT, allocator, layout);
    if (pane == nullptr)
        return nullptr;
    if (!pane->InitializeBase(childCapacity)) {
        pane->Destroy();
        return nullptr;
    }
    pane->SetSize(width, height);
    return pane;
}

}  // namespace plume::scl
