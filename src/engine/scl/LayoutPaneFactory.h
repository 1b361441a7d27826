#pragma once
#include "engine/memory/IMemoryAllocator.h"

#include <cstdint>

namespace plume::scl {

class CLayout;
class CPaneBase;

// Makes a text box pane for CLayout::CreatePane; null when none can be made.
CPaneBase* CreateTextBoxPane(IMemoryAllocator* allocator, CLayout* layout, int16_t width, int16_t height,
                             uint32_t childCapacity);

}  // namespace plume::scl
