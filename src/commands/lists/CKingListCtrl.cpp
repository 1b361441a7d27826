#include "commands/lists/CKingListCtrl.h"

#include "app/util/MessageTable.h"
#include "commands/lists/ListRowWriter.h"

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
    return WriteModelRows(*this, m_model, [this](const CKingListModel::SRow& row, uint32_t) {
        return m_markAllies && m_model.IsAlly(row.influence) ? kColourAlly : 0;
    });
}

bool CKingListCtrl::FillRows(uint32_t flags) {
    m_model.Fill(flags);
    // Partial: the rows' influence colours and the human players' marks are not set yet.
    return Rewrite();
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
