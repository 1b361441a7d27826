#pragma once
#include <cstdint>

namespace plume::scl {
class CCoveredRegion;
class CDrawnRegion;
class CLayoutDisplayListMaster;
}  // namespace plume::scl

struct SLayoutSlot;

// Draws one queued slot on the render thread: the slot's render target is bound, its viewport set and
// (when it covers the whole target) cleared to opaque black; the drawer draws the display-list buffer the
// slot committed last into it. False when the frame cannot be drawn. CLayoutSlotDrawer draws with the layout
// renderer; tests put their own drawers here.
class ISlotDrawer {
public:
    virtual ~ISlotDrawer() = default;
    virtual bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) = 0;
    // The pixels the last DrawSlot drew to, from the top-left of the slot's viewport (more, never fewer);
    // null when the drawer does not know (the slot's whole viewport counts as drawn).
    virtual const plume::scl::CDrawnRegion* GetLastDrawnRegion() const { return nullptr; }
    // The pixels the last DrawSlot left opaque (fewer, never more), from the top-left of the viewport, and
    // whether it kept every pixel opaque that was so before it; null (and false) when not known.
    virtual const plume::scl::CCoveredRegion* GetLastOpaqueRegion(bool* keptOpacity) const {
        *keptOpacity = false;
        return nullptr;
    }
};
