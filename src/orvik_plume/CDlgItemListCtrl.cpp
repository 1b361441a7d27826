/*
 * Shows a table in plain text panes: the model joins the cells of an entry into one line, using
 * text widths measured in the header's pane, and each line fills one row pane. Create finds the
 * panes and gives the model its metrics; columns and entries can then be added. Presses are
 * resolved to a row, an arrow or a header position here, and the model decides which event they
 * make. Its answer selects how much is redrawn and what the dialog is told.
 */
#include "orvik_plume/CDlgItemListCtrl.h"

#include "orvik_plume/CounterTime.h"
#include "orvik_plume/IListTextServices.h"

#include <algorithm>
#include <cstring>

namespace orvik_plume {

namespace {

constexpr size_t kPrefixLength = 5;  // "LIST_"

const SPaneInfo* FindText(const std::vector<SPaneInfo>& panes, const std::string& parent, const std::string& name) {
    for (const SPaneInfo& pane : panes)
        if (pane.parent == parent && pane.name == name && pane.kind == PANE_KIND_TEXT)
            return &pane;
    return nullptr;
}

}  // namespace

bool CDlgItemListCtrl::Create(int32_t slot, const SPaneInfo& pane, int32_t id) {
    if (!CDlgItemBase::Create(slot, pane, id))
        return false;
    std::vector<SPaneInfo> panes;
    Host().GetPanes(slot, panes);
    // The name without its prefix builds the fallback child names: "LIST_ABC" gives "ABC", so the
    // header may be "ST_ABC_HEAD".
    const std::string shortName = m_pane.size() > kPrefixLength ? m_pane.substr(kPrefixLength) : std::string();
    m_header = FindChildTextSuffix("_HEAD");
    if (m_header.empty())
        if (const SPaneInfo* head = FindText(panes, m_pane, "ST_" + shortName + "_HEAD"))
            m_header = head->name;
    m_panes.FindRows(panes, m_pane, m_pane);
    // The rows are looked for under the pane's own name first, and under the "ST_" form only when
    // that finds none.
    if (m_panes.rows.empty())
        m_panes.FindRows(panes, m_pane, "ST_" + shortName);
    m_panes.up = FindChildPicture("_UP");
    m_panes.down = FindChildPicture("_DOWN");
    if (m_header.empty() || m_panes.rows.empty() || m_panes.up.empty() || m_panes.down.empty())
        return false;
    m_panes.ClearRows(slot);
    // The width of one "X" is the model's character unit. It is kept at 1 or more, also when no
    // text services exist or the measured width is 0.
    int32_t charWidth = 1;
    if (IListTextServices* services = GetListTextServices())
        charWidth = std::max(services->MeasureTextWidth(slot, m_header.c_str(), "X"), 1);
    m_panes.FindColourCells(slot, panes);
    const int32_t cellPixels = m_panes.colourCells.empty() ? 0 : TextListPaneWidth(slot, m_panes.colourCells[0]);
    // The metrics are set before the header line and the arrows are asked of the model.
    m_model.SetMetrics(static_cast<int32_t>(m_panes.rows.size()), charWidth, cellPixels);
    BuildHeader();
    m_panes.DrawArrows(slot, m_model.GetArrows());
    return true;
}

// The returned function holds its own copies of the slot and pane name, so it does not depend on
// this item. Without text services it counts bytes, which matches the character width of 1 that
// Create falls back to: "Name" measures 4.
CListCtrlModel::MeasureFunc CDlgItemListCtrl::Measure() const {
    IListTextServices* services = GetListTextServices();
    const int32_t slot = m_slot;
    const std::string pane = m_header;
    return [services, slot, pane](const char* text) {
        return services != nullptr ? services->MeasureTextWidth(slot, pane.c_str(), text)
                                   : static_cast<int32_t>(std::strlen(text));
    };
}

bool CDlgItemListCtrl::InsertColumn(const char* title, int32_t widthChars, int32_t align) {
    if (!m_model.AddColumn(title != nullptr ? title : "", widthChars, align))
        return false;
    BuildHeader();
    // The rows are rebuilt as well, because their lines are laid out by the same columns as the
    // header.
    RedrawAll();
    return true;
}

int32_t CDlgItemListCtrl::AddEntry(int32_t value, const char* const* cells, int32_t cellCount, int32_t colourIndex) {
    // A null cell array is passed on with a count of 0, whatever count the caller gave.
    const int32_t entry = m_model.AddEntry(value, cells, cells != nullptr ? cellCount : 0, colourIndex);
    if (entry >= 0) {
        RedrawEntry(entry);
        m_panes.DrawArrows(m_slot, m_model.GetArrows());
    }
    return entry;
}

void CDlgItemListCtrl::SetItemState(int32_t entry, int32_t state, int32_t mask) {
    m_model.SetItemState(entry, state, mask);
    RedrawTints();
}

// Recolours the rows that hold an entry and leaves their texts alone, which saves measuring and
// building each line again when only the selection changed.
void CDlgItemListCtrl::RedrawTints() {
    // Selecting in single selection may have deselected another entry.
    for (int32_t r = 0; r < static_cast<int32_t>(m_panes.rows.size()); ++r)
        if (m_model.GetTop() + r < m_model.GetCount())
            Host().SetPaneColour(m_slot, m_panes.rows[r].c_str(), m_model.GetRowTint(m_model.GetTop() + r));
}

void CDlgItemListCtrl::BuildHeader() {
    if (!m_header.empty())
        Host().SetPaneTextPlain(m_slot, m_header.c_str(), m_model.BuildHeaderLine(Measure()).c_str());
}

void CDlgItemListCtrl::RedrawEntry(int32_t entry) {
    // The row is the entry's distance from the top one: with top 10, entry 12 is drawn in row 2.
    // An entry scrolled out of view needs no drawing, as RedrawAll draws it once it is back.
    const int32_t row = entry - m_model.GetTop();
    if (row < 0 || row >= static_cast<int32_t>(m_panes.rows.size()))
        return;
    IFrameworkHost& host = Host();
    const char* pane = m_panes.rows[row].c_str();
    const bool present = entry < m_model.GetCount();
    // A row past the last entry is emptied and given the plain tint, so nothing stays behind from
    // an earlier drawing. The built line is a temporary that lives only until this call returns.
    host.SetPaneTextPlain(m_slot, pane, present ? m_model.BuildEntryLine(entry, Measure()).c_str() : "");
    host.SetPaneColour(m_slot, pane, present ? m_model.GetRowTint(entry) : CListCtrlModel::kRowTint);
    if (row < static_cast<int32_t>(m_panes.colourCells.size())) {
        const int32_t colourIndex = present ? m_model.ColourIndex(entry) : 0;
        // Colour index 0 means no colour, so the cell gets the colour value 0 instead of a palette
        // lookup.
        host.SetPaneColour(m_slot, m_panes.colourCells[row].c_str(),
                           colourIndex != 0 ? STextListPanes::CellColour(colourIndex) : 0);
    }
}

void CDlgItemListCtrl::RedrawAll() {
    for (int32_t r = 0; r < static_cast<int32_t>(m_panes.rows.size()); ++r)
        RedrawEntry(m_model.GetTop() + r);
    m_panes.DrawArrows(m_slot, m_model.GetArrows());
}

void CDlgItemListCtrl::OnInput(CDialog* dialog, SMouseSnapshot* mouse) {
    if (mouse == nullptr || mouse->left != MOUSE_PRESSED)
        return;
    const int32_t x = mouse->x;
    const int32_t y = mouse->y;
    const int32_t usable = std::min(m_model.GetCount(), static_cast<int32_t>(m_panes.rows.size()));
    const int32_t row = HitTest(x, y) ? m_panes.HitRow(m_slot, x, y, usable) : -1;
    SPoint local;
    // The header counts only when no row was hit. The model gets the press position within the
    // header pane, or -1 when the press was elsewhere.
    const bool onHeader = row < 0 && HitTestPane(m_header.c_str(), x, y, &local);
    const auto result = m_model.OnPress(row, HitTestPane(m_panes.up.c_str(), x, y),
                                        HitTestPane(m_panes.down.c_str(), x, y), onHeader ? local.x : -1,
                                        CounterNow(), CounterFrequency());
    switch (result.event) {
    case CListCtrlModel::EEvent::DoubleClick:
        NotifyDoubleClick(dialog);
        break;
    case CListCtrlModel::EEvent::SelChange:
        // The tints are updated before the dialog is told, so its handler runs with the new
        // selection already drawn.
        RedrawTints();
        NotifySelChange(dialog);
        break;
    case CListCtrlModel::EEvent::Scrolled:
        // Scrolling puts a different entry in each row, so texts and colour cells are redrawn
        // along with the tints. The dialog is not told.
        RedrawAll();
        break;
    case CListCtrlModel::EEvent::HeaderClick:
        NotifyHeaderClick(dialog, result.column);
        break;
    case CListCtrlModel::EEvent::None:
        break;
    }
}

}  // namespace orvik_plume
