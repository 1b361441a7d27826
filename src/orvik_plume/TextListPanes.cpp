/*
 * Finds the panes of a text list in a layout's pane list and draws on them through the framework
 * host. FindRows has to run before FindColourCells, ClearRows and HitRow, which work on the row
 * names it stored. Names are copied, so the pane list need not outlive the searches.
 */
#include "orvik_plume/TextListPanes.h"

#include "orvik_plume/IListPaneRects.h"
#include "orvik_plume/IListTextServices.h"

#include <cstdio>

namespace orvik_plume {

namespace {

// The result points into panes and is valid only while that vector is unchanged.
const SPaneInfo* FindChild(const std::vector<SPaneInfo>& panes, const std::string& parent, const std::string& name) {
    for (const SPaneInfo& pane : panes)
        if (pane.parent == parent && pane.name == name)
            return &pane;
    return nullptr;
}

// First means first in the order of the vector.
const SPaneInfo* FirstChild(const std::vector<SPaneInfo>& panes, const std::string& parent) {
    for (const SPaneInfo& pane : panes)
        if (pane.parent == parent)
            return &pane;
    return nullptr;
}

}  // namespace

void STextListPanes::FindRows(const std::vector<SPaneInfo>& panes, const std::string& parent, const std::string& base) {
    rows.clear();
    char name[96];
    for (int32_t r = 0; r < kMaxRows; ++r) {
        std::snprintf(name, sizeof name, "%s_ROW_%02d", base.c_str(), static_cast<int>(r));
        const SPaneInfo* row = FindChild(panes, parent, name);
        // Stopping at a gap keeps the index equal to the number in the name: with _ROW_00, _ROW_01
        // and _ROW_03 present, two rows are kept.
        if (row == nullptr || row->kind != PANE_KIND_TEXT)
            break;
        rows.push_back(row->name);
    }
}

void STextListPanes::FindColourCells(int32_t slot, const std::vector<SPaneInfo>& panes) {
    colourCells.clear();
    for (const std::string& row : rows) {
        const SPaneInfo* cell = FirstChild(panes, row);
        // Ends the search instead of skipping the row, so that colourCells[r] is the cell of
        // rows[r].
        if (cell == nullptr)
            break;
        colourCells.push_back(cell->name);
        GetFrameworkHost().SetPaneColour(slot, cell->name.c_str(), 0);
    }
}

void STextListPanes::ClearRows(int32_t slot) const {
    IFrameworkHost& host = GetFrameworkHost();
    for (const std::string& row : rows) {
        host.SetPaneTextPlain(slot, row.c_str(), "");
        host.SetPaneColour(slot, row.c_str(), CListCtrlModel::kRowTint);
    }
}

void STextListPanes::DrawArrows(int32_t slot, const SListArrows& arrows) const {
    IFrameworkHost& host = GetFrameworkHost();
    host.ShowPane(slot, up.c_str(), arrows.shown, true);
    host.ShowPane(slot, down.c_str(), arrows.shown, true);
    if (!arrows.shown)
        return;
    host.SetPaneColour(slot, up.c_str(), arrows.upColour);
    host.SetPaneColour(slot, down.c_str(), arrows.downColour);
}

int32_t STextListPanes::HitRow(int32_t slot, int32_t x, int32_t y, int32_t usable) const {
    IFrameworkHost& host = GetFrameworkHost();
    int32_t lx = 0;
    int32_t ly = 0;
    // The caller's usable count may exceed the rows found, so both limits are tested.
    for (int32_t r = 0; r < usable && r < static_cast<int32_t>(rows.size()); ++r)
        if (host.HitTestPane(slot, rows[r].c_str(), x, y, &lx, &ly))
            return r;
    return -1;
}

uint32_t STextListPanes::CellColour(int32_t paletteIndex) {
    uint32_t colour = 0;
    IListTextServices* services = GetListTextServices();
    // A failed lookup gives 0 too, whatever it wrote to colour.
    if (paletteIndex < 0 || services == nullptr || !services->GetRulerColour(paletteIndex, &colour))
        return 0;
    return colour;
}

int32_t TextListPaneWidth(int32_t slot, const std::string& pane) {
    IListPaneRects* rects = GetListPaneRects();
    SSlotRect rect;
    // An empty name means there is no pane, and the host is not asked.
    if (rects == nullptr || pane.empty() || !rects->GetPaneScreenRect(slot, pane.c_str(), &rect))
        return 0;
    return rect.right - rect.left;
}

}  // namespace orvik_plume
