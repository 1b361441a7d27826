#include "commands/lists/CKingListCtrl.h"

#include "util/MessageTable.h"
#include "commands/lists/ListRowWriter.h"
#include "game/InfluencePalette.h"

#include <bit>

namespace commands {

void CKingListCtrl::SetColumns(const SInfluenceData* reference, std::span<const uint32_t> kinds) {
    m_model.SetColumns(reference, kinds);
    DeleteAllItems();
}

const char* CKingListCtrl::HeaderText(int32_t column) const {
    const uint32_t kind = m_model.KindOf(column);
    const int bit = std::countr_zero(kind);
    return std::has_single_bit(kind) && bit < 4 ? GetMessageText(CKingListModel::kHeaderLines[bit]) : "";
}

bool CKingListCtrl::Rewrite() {
    if (!IsBound())
        return false;
    const bool written = WriteModelRows(*this, m_model, [this](const CKingListModel::SRow& row, uint32_t) {
        return m_markAllies && m_model.IsAlly(row.influence) ? kColourAlly : 0;
    });
    ColourRows();
    return written;
}

void CKingListCtrl::ColourRows() {
    const auto& rows = m_model.Rows();
    for (int32_t row = 0; row < GetItemCount(); ++row) {
        const uint32_t index = GetItemData(row);
        if (index >= rows.size())
            continue;
        orvik_plume::SListItem item;
        item.mask = orvik_plume::SListItem::kImage;
        item.row = row;
        item.image = InfluencePaletteIndex(m_game, rows[index].index);
        SetItem(item);
    }
}

bool CKingListCtrl::FillRows(uint32_t flags) {
    m_model.Fill(flags);
    if (!Rewrite())
        return false;
    // Ticked as a click ticks them: a row inserted selected would be the list's fixed row, never unticked.
    const auto& rows = m_model.Rows();
    bool marked = false;
    for (int32_t row = 0; row < GetItemCount(); ++row) {
        const uint32_t index = GetItemData(row);
        if (index >= rows.size() || !m_model.IsMarkedHuman(rows[index]))
            continue;
        SetItemState(row, orvik_plume::kListStateSelected, orvik_plume::kListStateSelected);
        marked = true;
    }
    if (marked)
        RedrawItems();
    return true;
}

bool CKingListCtrl::OnHeaderClick(int32_t column) {
    ReadListSelection(*this, m_model);
    if (!m_model.OnHeaderClick(column))
        return false;
    Rewrite();
    return true;
}

bool CKingListCtrl::OnSelChange() {
    ReadListSelection(*this, m_model);
    if (onSelChange)
        onSelChange();
    return static_cast<bool>(onSelChange);
}

void CKingListCtrl::MarkAllies() {
    m_markAllies = true;
    ReadListSelection(*this, m_model);
    Rewrite();
}

SInfluenceData* CKingListCtrl::GetSelectedInfluence() const {
    const auto* row = SelectedModelRow(*this, m_model);
    return row != nullptr ? row->influence : nullptr;
}

}  // namespace commands
