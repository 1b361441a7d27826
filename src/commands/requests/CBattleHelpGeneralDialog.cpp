/*
 * Lets the player tick the generals to send in answer to a request for help. The request kind sets
 * the texts, the maximum and whether busy generals are listed. Ticks only switch the Next button;
 * Next gathers the ticked candidates' positions, checks their number and ends with IDOK. Going
 * back ends with kBackId and no question, whereas OnCancel asks for the refusal to be confirmed
 * first.
 */
#include "commands/requests/CBattleHelpGeneralDialog.h"

#include "util/MessageTable.h"
#include "commands/requests/HelpRefusal.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>

namespace commands {

// The candidates are not copied, so the caller's array must last until OnInitDialog has listed
// them. The positions gathered later are indexes into that same array.
CBattleHelpGeneralDialog::CBattleHelpGeneralDialog(CRunningGame& game, EHelpRequest request,
                                                   const SCountryData* country,
                                                   std::span<SGeneralData* const> candidates)
    : CDialog(kDialogKey, nullptr, 0), m_country(country), m_list(game), m_kind(HelpRequestKindOf(request)),
      m_candidates(candidates) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_MULTI", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kNextId}, {"BTN_CANCEL", kBackId},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CBattleHelpGeneralDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CBattleHelpGeneralDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1774));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1765));
    SetPaneText("MSG_BOX_TXT", GetMessageText(m_kind.generalsLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_maximum = m_kind.maximum;
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(true, m_maximum, false);
    m_list.SetCheckSelect(true);
    // The helper's own generals: every figure of them is his to see.
    int32_t position = 0;
    for (SGeneralData* general : m_candidates) {
        if (general != nullptr && (m_kind.listsBusyGenerals || IsGeneralIdle(general)))
            m_list.Model().AddRow(general, true, position);
        // The position advances for skipped entries too, so a row keeps its index in the candidate
        // span. With an idle general, a null and another idle general, the rows carry 0 and 2, not
        // 0 and 1.
        ++position;
    }
    m_list.Rewrite();
    // Busy generals are in the list only for kinds that ask for them, and there their rows are
    // locked once they have been written.
    if (m_kind.listsBusyGenerals)
        m_list.LockBusyRows();
    // Selection changes can arrive through this callback or through OnSelChange. UpdateNext works
    // only from the current count, so running it twice gives the same state.
    m_list.onSelChange = [this] { UpdateNext(); };
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    m_tab = 0;
    UpdateNext();
    return true;
}

void CBattleHelpGeneralDialog::UpdateNext() {
    if (orvik_plume::CDlgItemBase* next = GetDlgItem(kNextId))
        next->EnableWindow(m_list.IsBound() && m_list.GetSelectedCount() > 0);
}

void CBattleHelpGeneralDialog::OnSelChange(int32_t id) {
    if (id == kListId)
        UpdateNext();
}

// The list may be sorted differently on screen, so the positions are put back into candidate
// order: ticks read as 4, 0, 3 become 0, 3, 4. The count is checked here as well as through the
// button and the list's own limit; with none ticked, or four ticked against a maximum of three,
// the dialog stays open.
void CBattleHelpGeneralDialog::Next() {
    m_positions.clear();
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        const CGeneralListModel::SRow* data = m_list.GetRowData(row);
        if (data != nullptr && m_list.GetItemState(row, orvik_plume::kListStateSelected) != 0)
            m_positions.push_back(static_cast<uint16_t>(data->index));
    }
    std::sort(m_positions.begin(), m_positions.end());
    if (m_positions.empty() || static_cast<int32_t>(m_positions.size()) > m_maximum)
        return;
    EndDialog(orvik_plume::IDOK);
}

void CBattleHelpGeneralDialog::OnCommand(int32_t id) {
    // A tab press is finished here, so it cannot also count as Next or Back.
    if (m_tabs.OnCommand(id)) {
        m_tab = m_tabs.Current();
        return;
    }
    if (id == kNextId)
        Next();
    else if (id == kBackId)
        EndDialog(kBackId);
}

// Answering no keeps the dialog and its ticks as they are.
void CBattleHelpGeneralDialog::OnCancel() {
    if (ConfirmHelpRefusal(m_kind.refusalLine))
        EndDialog(orvik_plume::IDCANCEL);
}

}  // namespace commands
