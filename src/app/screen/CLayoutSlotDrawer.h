#pragma once
#include "app/ISlotDrawer.h"

namespace plume::scl {
class CLayoutRenderer;
}  // namespace plume::scl

// Draws queued slots with the screen manager's one layout renderer: the slot's committed frame buffer into
// the target the screen manager bound and cleared, one layout unit per pixel with the origin at the
// target's centre. ROOT_LAYOUT is drawn the same way: its panes show the slots' render targets, so drawing
// it composes the screen.
class CLayoutSlotDrawer final : public ISlotDrawer {
public:
    // Holds a reference to the renderer.
    explicit CLayoutSlotDrawer(plume::scl::CLayoutRenderer* renderer);
    ~CLayoutSlotDrawer() override;
    CLayoutSlotDrawer(const CLayoutSlotDrawer&) = delete;
    CLayoutSlotDrawer& operator=(const CLayoutSlotDrawer&) = delete;

    bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) override;
    const plume::scl::CDrawnRegion* GetLastDrawnRegion() const override;
    const plume::scl::CCoveredRegion* GetLastOpaqueRegion(bool* keptOpacity) const override;

private:
    plume::scl::CLayoutRenderer* m_renderer;
};
