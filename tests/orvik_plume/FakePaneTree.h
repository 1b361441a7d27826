/*
 * Keeps a pane tree in a vector, where a pane's id is its index. Add links parent and child both
 * ways, so a parent must be added before its children; Find then climbs the parent links, while
 * the child queries read the child lists.
 */
#pragma once
#include "orvik_plume/IListPaneTree.h"

#include <string>
#include <vector>

namespace list_test {

// A small layout tree for the list binding tests: panes with a name, a kind and children.
class FakePaneTree : public orvik_plume::IListPaneTree {
public:
    struct Node {
        std::string name;
        EKind kind;
        int32_t parent;
        std::vector<int32_t> children;
    };

    int32_t Add(const std::string& name, EKind kind = EKind::Window, int32_t parent = kNone) {
        nodes.push_back({name, kind, parent, {}});
        const auto id = static_cast<int32_t>(nodes.size() - 1);
        if (parent != kNone)
            nodes[parent].children.push_back(id);
        return id;
    }
    // Returns the lowest matching id, so among duplicate names the pane added first wins. With a
    // parent given, a match may lie at any depth below it, but the parent itself does not count.
    int32_t Find(const char* name, int32_t parent) const override {
        for (int32_t i = 0; i < static_cast<int32_t>(nodes.size()); ++i)
            if (nodes[i].name == name && (parent == kNone || IsBelow(i, parent)))
                return i;
        return kNone;
    }
    int32_t ChildCount(int32_t pane) const override {
        return Valid(pane) ? static_cast<int32_t>(nodes[pane].children.size()) : 0;
    }
    int32_t Child(int32_t pane, int32_t index) const override {
        return (Valid(pane) && index >= 0 && index < ChildCount(pane)) ? nodes[pane].children[index] : kNone;
    }
    EKind Kind(int32_t pane) const override { return Valid(pane) ? nodes[pane].kind : EKind::Other; }

    std::vector<Node> nodes;

private:
    bool Valid(int32_t pane) const { return pane >= 0 && pane < static_cast<int32_t>(nodes.size()); }
    bool IsBelow(int32_t pane, int32_t ancestor) const {
        for (int32_t p = nodes[pane].parent; p != kNone; p = nodes[p].parent)
            if (p == ancestor)
                return true;
        return false;
    }
};

}  // namespace list_test
