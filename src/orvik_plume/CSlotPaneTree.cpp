#include "orvik_plume/CSlotPaneTree.h"

namespace orvik_plume {

CSlotPaneTree::CSlotPaneTree(int32_t slot) {
    GetFrameworkHost().GetPanes(slot, m_panes);
    const auto count = static_cast<int32_t>(m_panes.size());
    m_parents.assign(count, kNone);
    m_children.assign(count, {});
    for (int32_t i = 0; i < count; ++i) {
        if (m_panes[i].parent.empty())
            continue;
        // The first pane of a name is the one names reach.
        for (int32_t p = 0; p < count; ++p)
            if (p != i && m_panes[p].name == m_panes[i].parent) {
                m_parents[i] = p;
                m_children[p].push_back(i);
                break;
            }
    }
}

bool CSlotPaneTree::IsBelow(int32_t pane, int32_t ancestor) const {
    // Bounded by the pane count, so a damaged parent chain cannot loop.
    int32_t p = m_parents[pane];
    for (size_t steps = 0; p != kNone && steps < m_panes.size(); ++steps, p = m_parents[p])
        if (p == ancestor)
            return true;
    return false;
}

int32_t CSlotPaneTree::Find(const char* name, int32_t parent) const {
    if (name == nullptr)
        return kNone;
    for (int32_t i = 0; i < static_cast<int32_t>(m_panes.size()); ++i)
        if (m_panes[i].name == name && (parent == kNone || IsBelow(i, parent)))
            return i;
    return kNone;
}

int32_t CSlotPaneTree::ChildCount(int32_t pane) const {
    return (pane >= 0 && pane < static_cast<int32_t>(m_children.size())) ? static_cast<int32_t>(m_children[pane].size())
                                                                          : 0;
}

int32_t CSlotPaneTree::Child(int32_t pane, int32_t index) const {
    if (index < 0 || index >= ChildCount(pane))
        return kNone;
    return m_children[pane][index];
}

IListPaneTree::EKind CSlotPaneTree::Kind(int32_t pane) const {
    if (pane < 0 || pane >= static_cast<int32_t>(m_panes.size()))
        return EKind::Other;
    switch (m_panes[pane].kind) {
    case PANE_KIND_PICTURE:
        return EKind::Picture;
    case PANE_KIND_TEXT:
        return EKind::TextBox;
    case PANE_KIND_WINDOW:
        return EKind::Window;
    default:
        return EKind::Other;
    }
}

const std::string& CSlotPaneTree::Name(int32_t pane) const {
    static const std::string kEmpty;
    return (pane >= 0 && pane < static_cast<int32_t>(m_panes.size())) ? m_panes[pane].name : kEmpty;
}

}  // namespace orvik_plume
