#pragma once
#include <cstdint>

namespace orvik_plume {

// The panes of a layout as the list items see them while they bind: found by name, walked by child index.
// The dialog item adapts its layout's pane tree to this; tests give a small tree of their own.
class IListPaneTree {
public:
    enum class EKind { Picture, TextBox, Window, Other };
    static constexpr int32_t kNone = -1;

    virtual ~IListPaneTree() = default;
    // A pane of that name anywhere in the layout (parent kNone) or among the children of parent; kNone.
    virtual int32_t Find(const char* name, int32_t parent) const = 0;
    virtual int32_t ChildCount(int32_t pane) const = 0;
    virtual int32_t Child(int32_t pane, int32_t index) const = 0;
    virtual EKind Kind(int32_t pane) const = 0;
};

}  // namespace orvik_plume
