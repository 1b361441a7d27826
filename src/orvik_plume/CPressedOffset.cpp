#include "orvik_plume/CPressedOffset.h"

#include "orvik_plume/IFrameworkHost.h"

namespace orvik_plume {

std::vector<std::string> CPressedOffset::MovingPanes(const CSlotPaneTree& tree, int32_t pane) {
    std::vector<std::string> moving;
    std::vector<int32_t> open;
    for (int32_t k = tree.ChildCount(pane) - 1; k >= 0; --k)
        open.push_back(tree.Child(pane, k));
    while (!open.empty()) {
        const int32_t at = open.back();
        open.pop_back();
        if (at == IListPaneTree::kNone)
            continue;
        const IListPaneTree::EKind kind = tree.Kind(at);
        // A picture or a text moves with its own children; a window or a group is looked into instead.
        if (kind == IListPaneTree::EKind::Picture || kind == IListPaneTree::EKind::TextBox) {
            moving.push_back(tree.Name(at));
            continue;
        }
        for (int32_t k = tree.ChildCount(at) - 1; k >= 0; --k)
            open.push_back(tree.Child(at, k));
    }
    return moving;
}

void CPressedOffset::Move(IFrameworkHost& host, int32_t slot, const std::vector<std::string>& panes, float sign) {
    // One pixel right and one down: layout y grows upwards.
    for (const std::string& pane : panes)
        host.MovePaneTranslation(slot, pane.c_str(), sign, -sign);
}

void CPressedOffset::Follow(IFrameworkHost& host, int32_t slot, int32_t key, const std::vector<std::string>& panes) {
    if (key == m_key)
        return;
    if (m_key != kNone)
        Move(host, slot, m_moved, -1.0f);
    m_key = key;
    m_moved = key != kNone ? panes : std::vector<std::string>{};
    Move(host, slot, m_moved, 1.0f);
}

}  // namespace orvik_plume
