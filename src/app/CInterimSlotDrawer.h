#pragma once
#include "app/ISlotDrawer.h"

class CScreenManager;

// Partial: stands in for the layout renderer until it is wired to the slot-drawer seam. It draws no layout
// of its own (a slot's target keeps its opaque black clear); for ROOT_LAYOUT it composes the render
// target of every shown top-level slot at the slot's place, as ROOT_LAYOUT's panes show them.
class CInterimSlotDrawer final : public ISlotDrawer {
public:
    explicit CInterimSlotDrawer(CScreenManager& screens) : m_screens(screens) {}
    bool DrawSlot(int32_t slot, const SLayoutSlot& record, plume::scl::CLayoutDisplayListMaster& buffer) override;

private:
    CScreenManager& m_screens;
};
