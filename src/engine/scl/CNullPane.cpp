/*
 * Builds a pane that has no drawing data of its own: CreateSized allocates it, and the constructor
 * asks CPaneBase for one bind set.
 */
#include "engine/scl/CNullPane.h"

#include "engine/system/EngineObject.h"

namespace plume::scl {

CNullPane::CNullPane(IMemoryAllocator* allocator, CLayout* layout)
    : CPaneBase(allocator, PANE_KIND_NULL, layout, 1) {}

CNullPane* CNullPane::Create(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity) {
    return CreateSized<CNullPane>(allocator, layout, width, height, childCapacity);
}

}  // namespace plume::scl
