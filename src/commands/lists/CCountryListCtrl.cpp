#include "commands/lists/CCountryListCtrl.h"

#include "commands/lists/ListRowWriter.h"
#include "game/GameDataOps.h"

namespace commands {

namespace {

// The country list's rows begin with a mark cell before the first column.
constexpr int32_t kCountryMarkCells = 1;

}  // namespace

void CCountryListCtrl::SetColumns(std::span<const uint32_t> kinds, bool showAll) {
    m_model.SetColumns(kinds, showAll);
    DeleteAllItems();
}

bool CCountryListCtrl::Rewrite() {
    if (!IsBound())
        return false;
    return WriteModelRows(*this, m_model, [this](const CCountryListModel::SRow& row, uint32_t) {
        return m_markDelegated && IsCountryDelegated(row.country) ? kColourDelegated : 0;
    }, kCountryMarkCells);
}

bool CCountryListCtrl::FillGameRows(int32_t mode) {
    m_model.FillGameRows(mode);
    return Rewrite();
}

bool CCountryListCtrl::FillGameRowsFor(const SCountryData* reference, int32_t mode) {
    m_model.FillGameRowsFor(reference, mode);
    return Rewrite();
}

bool CCountryListCtrl::FillInfluenceRows(const SInfluenceData* influence, int32_t mode) {
    m_model.FillInfluenceRows(influence, mode);
    return Rewrite();
}

bool CCountryListCtrl::FillRows(int32_t mode) {
    m_model.FillRows(mode);
    return Rewrite();
}

bool CCountryListCtrl::OnHeaderClick(int32_t column) {
    ReadListSelection(*this, m_model);
    if (!m_model.OnHeaderClick(column))
        return false;
    Rewrite();
    if (column != CCountryListModel::kSortBySelection)
        SetSortMark(column, m_model.IsReversed());
    return true;
}

bool CCountryListCtrl::OnSelChange() {
    ReadListSelection(*this, m_model);
    if (onSelChange)
        onSelChange();
    return static_cast<bool>(onSelChange);
}

void CCountryListCtrl::RefreshSelectedRow() {
    const int32_t row = GetNextItem(-1, orvik_plume::kListStateSelected);
    if (row < 0)
        return;
    const uint32_t index = GetItemData(row);
    if (index >= m_model.Rows().size())
        return;
    CCountryListModel::SRow& data = m_model.Rows()[index];
    const int32_t colour = m_markDelegated && IsCountryDelegated(data.country) ? kColourDelegated : 0;
    for (int32_t column = 0; column < m_model.ColumnCount(); ++column) {
        const std::string text = (colour > 0 ? ColourMarkup(colour) : std::string()) + m_model.Cell(data, column);
        SetItemText(row, column + kCountryMarkCells, text.c_str());
    }
    data.selected = false;
    SetItemState(row, 0, orvik_plume::kListStateSelected);
    Refresh();
}

void CCountryListCtrl::MarkDelegatedRows() {
    m_markDelegated = true;
    ReadListSelection(*this, m_model);
    Rewrite();
}

uint8_t CCountryListCtrl::GetSelectedCountryNumber() const {
    const auto* row = SelectedModelRow(*this, m_model);
    return row != nullptr ? static_cast<uint8_t>(row->index) : NO_COUNTRY;
}

SCountryData* CCountryListCtrl::GetSelectedCountry() const {
    const auto* row = SelectedModelRow(*this, m_model);
    return row != nullptr ? row->country : nullptr;
}

bool CCountryListCtrl::SelectCountry(const SCountryData* country) {
    bool found = false;
    for (auto& row : m_model.Rows()) {
        row.selected = row.country == country;
        found = found || row.selected;
    }
    Rewrite();
    return found;
}

}  // namespace commands
