#pragma once
#include "engine/scl/CLayout.h"
#include "engine/scl/CPaneBase.h"

#include <mutex>

// Held while the screen manager changes a pane. The render thread steps panes (the main map's highlight,
// flares, clouds and horse, pane animations, the timed fade) under the pane lock of the layout that holds
// them, and the main thread builds each layout's display list under the same lock, so a change made under
// it never meets a step or a build half done. Take it only after everything that may wait for the render
// thread (loading a slot, a rebuild, InvalidateSlot's wait): that thread may need this lock to get on.
class CPaneChangeLock {
public:
    // The lock of the layout the pane belongs to (a slot's own panes: the slot's layout; a slot's place in
    // ROOT_LAYOUT: ROOT_LAYOUT's); nothing for no pane.
    explicit CPaneChangeLock(const plume::scl::CPaneBase* pane)
        : CPaneChangeLock(pane != nullptr ? pane->GetLayout() : nullptr) {}
    explicit CPaneChangeLock(const plume::scl::CLayout* layout) {
        if (layout != nullptr)
            m_lock = std::unique_lock<std::recursive_mutex>(layout->GetPaneLock());
    }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};
