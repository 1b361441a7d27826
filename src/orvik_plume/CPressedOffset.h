#pragma once
#include "orvik_plume/CSlotPaneTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik_plume {

class IFrameworkHost;

// The press offset of a list's parts (a row, a mark, a header, a tile): while one is held down, its picture
// and text descendants are drawn one pixel right and down, and moved back when it lets go. At most one part
// holds the offset at a time.
class CPressedOffset {
public:
    static constexpr int32_t kNone = -1;

    // The panes that move with a part: its picture and text-box children, and those of its window and group
    // children, looked into down the tree (read once, when the list is made).
    static std::vector<std::string> MovingPanes(const CSlotPaneTree& tree, int32_t pane);

    // Gives the offset to part `key` (its moving panes), or to none with kNone: the part that held it moves
    // back first.
    void Follow(IFrameworkHost& host, int32_t slot, int32_t key, const std::vector<std::string>& panes);
    int32_t Holder() const { return m_key; }

private:
    static void Move(IFrameworkHost& host, int32_t slot, const std::vector<std::string>& panes, float sign);

    int32_t m_key = kNone;
    std::vector<std::string> m_moved;
};

}  // namespace orvik_plume
