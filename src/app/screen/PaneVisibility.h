#pragma once
#include "engine/scl/CPaneBase.h"

// Shows or hides a pane that a layout may lack.
inline void Show(plume::scl::CPaneBase* pane, bool show) {
    if (pane != nullptr)
        pane->SetVisible(show);
}
