#include "engine/scl/LayoutPaneFactory.h"

namespace plume::scl {

// Text boxes arrive with their own pane kind; until then a layout cannot hold one.
CPaneBase* CreateTextBoxPane(IMemoryAllocator*, CLayout*, int16_t, int16_t, uint32_t) { return nullptr; }

}  // namespace plume::scl
