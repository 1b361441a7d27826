#pragma once
#include "orvik_plume/CListCtrlModel.h"
#include "orvik_plume/IFrameworkHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik_plume {

// The panes a text list draws on: up to 16 row text boxes, the colour cell of each row (its first child,
// while every row before it has one) and the up and down arrows.
struct STextListPanes {
    static constexpr int32_t kMaxRows = 16;

    std::vector<std::string> rows;
    std::vector<std::string> colourCells;
    std::string up;
    std::string down;

    // Rows "<base>_ROW_00".. among the text-box children of `parent`; the first missing one ends them.
    void FindRows(const std::vector<SPaneInfo>& panes, const std::string& parent, const std::string& base);
    // The rows' colour cells, made transparent.
    void FindColourCells(int32_t slot, const std::vector<SPaneInfo>& panes);
    // Every row emptied and tinted as not selected.
    void ClearRows(int32_t slot) const;
    // Arrows hidden while every entry fits, else shown in their usable or unusable colour.
    void DrawArrows(int32_t slot, const SListArrows& arrows) const;
    // The visible row hit by a screen point, below `usable` rows; -1 for none.
    int32_t HitRow(int32_t slot, int32_t x, int32_t y, int32_t usable) const;
    // The colour of a colour cell for a ruler-colour palette index (transparent for none).
    static uint32_t CellColour(int32_t paletteIndex);
};

// The screen width of a pane, 0 when the host cannot tell.
int32_t TextListPaneWidth(int32_t slot, const std::string& pane);

}  // namespace orvik_plume
