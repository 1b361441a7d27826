/*
 * Draws a scrolling window of the model's entries into a fixed set of row panes and turns presses
 * into selection and scrolling. The model holds the entries, the top entry and the selection,
 * while the pane set holds the names to draw on. Each change goes to the model first, and the rows
 * and arrows are then redrawn from it.
 */
#include "orvik_plume/CDlgItemListBox.h"

#include "orvik_plume/IListTextServices.h"

#include <algorithm>

namespace orvik_plume {

bool CDlgItemListBox::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id))
        return false;
    std::vector<SPaneInfo> panes;
    Host().GetPanes(slot, panes);
    m_panes.FindRows(panes, m_pane, m_pane);
    m_panes.up = FindChildPicture("_UP");
    m_panes.down = FindChildPicture("_DOWN");
    if (m_panes.rows.empty() || m_panes.up.empty() || m_panes.down.empty())
        return false;
    m_panes.ClearRows(slot);
    m_panes.FindColourCells(slot, panes);
    // The model learns the row count before its arrows are asked for, since whether the list can
    // scroll depends on how many rows show.
    m_model.SetVisibleRows(static_cast<int32_t>(m_panes.rows.size()));
    m_panes.DrawArrows(slot, m_model.GetArrows());
    return true;
}

int32_t CDlgItemListBox::AddString(const char* text, int32_t value) {
    const int32_t entry = m_model.AddEntry(text != nullptr ? text : "", value);
    if (entry >= 0) {
        RedrawEntry(entry);
        m_panes.DrawArrows(m_slot, m_model.GetArrows());
    }
    return entry;
}

int32_t CDlgItemListBox::SetCurSel(int32_t entry) {
    const int32_t result = m_model.SetCurSel(entry);
    // Every row is redrawn because the entry that lost the selection changes its tint too.
    RedrawAll();
    return result;
}

void CDlgItemListBox::SetSel(int32_t entry, bool select) {
    m_model.SetSel(entry, select);
    RedrawAll();
}

void CDlgItemListBox::RedrawEntry(int32_t entry) {
    // Entries outside the window have no pane to draw: with top 5, entry 7 goes to row 2 and entry
    // 4 gives -1 and is skipped.
    const int32_t row = entry - m_model.GetTop();
    if (row < 0 || row >= static_cast<int32_t>(m_panes.rows.size()))
        return;
    IFrameworkHost& host = Host();
    const char* pane = m_panes.rows[row].c_str();
    const bool present = entry < m_model.GetCount();
    host.SetPaneTextPlain(m_slot, pane, m_model.GetText(entry));
    host.SetPaneColour(m_slot, pane, m_model.GetRowTint(entry));
    if (row < static_cast<int32_t>(m_panes.colourCells.size())) {
        // Rows past the last entry keep kNoPalette, so no influence is looked up for a value that
        // does not exist.
        int32_t palette = IListTextServices::kNoPalette;
        if (IListTextServices* services = GetListTextServices(); services != nullptr && present)
            palette = services->GetInfluencePalette(m_model.GetValue(entry));
        host.SetPaneColour(m_slot, m_panes.colourCells[row].c_str(), STextListPanes::CellColour(palette));
    }
}

void CDlgItemListBox::RedrawAll() {
    for (int32_t r = 0; r < static_cast<int32_t>(m_panes.rows.size()); ++r)
        RedrawEntry(m_model.GetTop() + r);
    m_panes.DrawArrows(m_slot, m_model.GetArrows());
}

void CDlgItemListBox::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr || mouse->left != MOUSE_PRESSED)
        return;
    const int32_t x = mouse->x;
    const int32_t y = mouse->y;
    // Rows without an entry cannot be hit: 3 entries in 16 rows leave 3 usable.
    const int32_t usable = std::min(m_model.GetCount(), static_cast<int32_t>(m_panes.rows.size()));
    const auto event = m_model.OnPress(m_panes.HitRow(m_slot, x, y, usable), HitTestPane(m_panes.up.c_str(), x, y),
                                       HitTestPane(m_panes.down.c_str(), x, y));
    if (event == CListBoxModel::EEvent::None)
        return;
    RedrawAll();
    if (event == CListBoxModel::EEvent::SelChange)
        NotifyListBoxSelChange(dialog);
}

}  // namespace orvik_plume
