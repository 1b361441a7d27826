#pragma once
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/IListPaneTree.h"

#include <string>
#include <vector>

namespace orvik_plume {

// A layout slot's panes (as the framework host lists them) seen as a tree for list binding.
class CSlotPaneTree : public IListPaneTree {
public:
    explicit CSlotPaneTree(int32_t slot);

    int32_t Find(const char* name, int32_t parent) const override;
    int32_t ChildCount(int32_t pane) const override;
    int32_t Child(int32_t pane, int32_t index) const override;
    EKind Kind(int32_t pane) const override;
    // The name of a pane found in the tree; empty for kNone.
    const std::string& Name(int32_t pane) const;

private:
    bool IsBelow(int32_t pane, int32_t ancestor) const;

    std::vector<SPaneInfo> m_panes;
    std::vector<int32_t> m_parents;
    std::vector<std::vector<int32_t>> m_children;
};

}  // namespace orvik_plume
