#include "commands/lists/CGeneralListCtrl.h"

#include "commands/lists/ListRowWriter.h"
#include "game/GameDataOps.h"

namespace commands {

void CGeneralListCtrl::SetColumns(std::span<const uint32_t> kinds, int32_t mode, int32_t side) {
    m_model.SetColumns(kinds, mode, side);
    m_markBusy = false;
    m_markUsed = false;
    m_highlight = 0;
    DeleteAllItems();
}

bool CGeneralListCtrl::FillRows(const SCountryData* country, uint32_t filter, const SGeneralData* leaveOut,
                                bool showAll) {
    m_model.Fill(country, filter, leaveOut, showAll);
    return Rewrite();
}

bool CGeneralListCtrl::AddRow(SGeneralData* general, bool showAll, int32_t position) {
    m_model.AddRow(general, showAll, position);
    return Rewrite();
}

int32_t CGeneralListCtrl::ColourOf(const CGeneralListModel::SRow& row, uint32_t kind) const {
    if ((m_highlight & kind) != 0)
        return kColourHighlight;
    if (m_markBusy && !IsGeneralIdle(row.general))
        return kColourBusy;
    if (m_markUsed && HasGeneralActed(row.general) && IsGeneralIdle(row.general))
        return kColourUsed;
    // A battle seen from the unit in action: his own side's rows apart from the others.
    if (m_model.Mode() == 3)
        return m_model.IsOnSideOfUnitInAction(row.general) ? kColourOwnSide : kColourOtherSide;
    return 0;
}

bool CGeneralListCtrl::Rewrite() {
    if (!IsBound())
        return false;
    return WriteModelRows(*this, m_model,
                          [this](const CGeneralListModel::SRow& row, uint32_t kind) { return ColourOf(row, kind); });
}

bool CGeneralListCtrl::OnHeaderClick(int32_t column) {
    ReadListSelection(*this, m_model);
    if (!m_model.OnHeaderClick(column))
        return false;
    Rewrite();
    if (column != CGeneralListModel::kSortBySelection)
        SetSortMark(column, m_model.IsReversed());
    return true;
}

bool CGeneralListCtrl::OnSelChange() {
    ReadListSelection(*this, m_model);
    if (onSelChange)
        onSelChange();
    return static_cast<bool>(onSelChange);
}

void CGeneralListCtrl::RefreshRow(int32_t row) {
    const CGeneralListModel::SRow* data = GetRowData(row);
    if (data == nullptr)
        return;
    for (int32_t column = 0; column < m_model.ColumnCount(); ++column) {
        const int32_t colour = ColourOf(*data, m_model.KindOf(column));
        const std::string text = (colour > 0 ? ColourMarkup(colour) : std::string()) + m_model.Cell(*data, column);
        SetItemText(row, column, text.c_str());
    }
    Refresh();
}

void CGeneralListCtrl::MarkBusyRows() {
    m_markBusy = true;
    ReadListSelection(*this, m_model);
    Rewrite();
}

void CGeneralListCtrl::MarkUsedRows() {
    m_markUsed = true;
    ReadListSelection(*this, m_model);
    Rewrite();
}

void CGeneralListCtrl::HighlightColumns(std::span<const uint32_t> kinds) {
    m_highlight = 0;
    for (uint32_t kind : kinds)
        m_highlight |= kind;
    ReadListSelection(*this, m_model);
    if (!kinds.empty())
        m_model.SortBy(static_cast<int32_t>(kinds.front()), false);
    Rewrite();
}

void CGeneralListCtrl::DeselectAll() {
    for (auto& row : m_model.Rows())
        row.selected = false;
    for (int32_t row = 0; row < GetItemCount(); ++row)
        SetItemState(row, 0, orvik_plume::kListStateSelected);
}

const CGeneralListModel::SRow* CGeneralListCtrl::GetRowData(int32_t row) const {
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    const uint32_t index = GetItemData(row);
    return index < m_model.Rows().size() ? &m_model.Rows()[index] : nullptr;
}

SGeneralData* CGeneralListCtrl::GetSelectedGeneral() const {
    const auto* row = SelectedModelRow(*this, m_model);
    return row != nullptr ? row->general : nullptr;
}

}  // namespace commands
