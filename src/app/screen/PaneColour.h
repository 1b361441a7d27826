#pragma once
#include "engine/scl/CPaneBase.h"
#include "engine/scl/PaneRecords.h"

#include <cstdint>

// Whether every pane of the tree already has the colour at each corner. A window pane's corner colour
// stands for several of its parts, which are not all read back: it never counts as having it.
inline bool HasColourEverywhere(const plume::scl::CPaneBase& pane, uint32_t colour) {
    const plume::scl::E_PANE_KIND kind = pane.GetKind();
    if (kind == plume::scl::PANE_KIND_PICTURE || kind == plume::scl::PANE_KIND_TEXT_BOX) {
        for (uint32_t corner = 0; corner < 4; ++corner)
            if (pane.GetVertexColor(corner) != colour)
                return false;
    } else if (kind != plume::scl::PANE_KIND_NULL) {
        return false;
    }
    for (uint32_t i = 0; i < pane.GetChildCount(); ++i) {
        const plume::scl::CPaneBase* child = pane.GetChild(i);
        if (child != nullptr && !HasColourEverywhere(*child, colour))
            return false;
    }
    return true;
}
