#pragma once
#include <cstdint>

namespace plume::scl {
class CLayoutDisplayListMaster;
}  // namespace plume::scl

struct SLayoutSlot;

// Draws one queued slot on the render thread: the slot's render target is bound, its viewport set and
// (when it covers the whole target) cleared to opaque black; the drawer draws the display-list buffer the
// slot committed last into it. False when the frame cannot be drawn.
//
// Partial: the layout renderer (plume::scl::CLayoutRenderer::Render with the slot's target size and aspect)
// is the drawer this seam is made for; until it is wired here, CInterimSlotDrawer stands in.
class ISlotDrawer {
public:
    virtual ~ISlotDrawer() = default;
    virtual bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) = 0;
};
