#pragma once
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>

namespace orvik_plume {

// Screen rectangles of panes, which the list items need for their hit zones, arrows, thumbs and drag
// scrolling. A framework host that can give them implements this beside IFrameworkHost; without it the
// lists bind and draw but take no pointer input.
class IListPaneRects {
public:
    virtual ~IListPaneRects() = default;
    // The pane's rectangle in screen pixels (y grows downwards); false when the slot has no such pane.
    virtual bool GetPaneScreenRect(int32_t slot, const char* pane, SSlotRect* rect) = 0;
};

// The host's pane rectangles when it gives them, else null.
inline IListPaneRects* GetListPaneRects() { return dynamic_cast<IListPaneRects*>(&GetFrameworkHost()); }

}  // namespace orvik_plume
