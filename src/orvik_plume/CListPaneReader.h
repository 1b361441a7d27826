#pragma once
#include "orvik_plume/CListHeaderInput.h"
#include "orvik_plume/IListPaneRects.h"

#include <algorithm>
#include <string>
#include <vector>

namespace orvik_plume {

// Reads the screen rectangles of a list item's panes in one slot for an input pass.
class CListPaneReader {
public:
    CListPaneReader(IListPaneRects& rects, int32_t slot) : m_rects(rects), m_slot(slot) {}

    // The pane's rectangle; `out` stays as it is for an unnamed pane or one the slot does not have.
    void Get(const std::string& name, SListRect* out) const {
        SSlotRect rect;
        if (!name.empty() && m_rects.GetPaneScreenRect(m_slot, name.c_str(), &rect))
            *out = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    // The header panes (header h reports column h; the last one none unless `lastClickable`) and the
    // check-all box when the list has one.
    void GetHeaders(const std::vector<std::string>& headers, const std::string& checkAll, bool lastClickable,
                    SListHeaderGeometry* out) const {
        const auto count = static_cast<int32_t>(std::min<size_t>(headers.size(), SListHeaderGeometry::kMaxHeaders));
        out->headerCount = count;
        for (int32_t h = 0; h < count; ++h) {
            Get(headers[h], &out->headers[h]);
            const bool last = h == count - 1;
            out->headerColumns[h] = (last && !lastClickable) ? -1 : h;
        }
        out->hasCheckAll = !checkAll.empty();
        Get(checkAll, &out->checkAll);
    }

private:
    IListPaneRects& m_rects;
    int32_t m_slot;
};

}  // namespace orvik_plume
