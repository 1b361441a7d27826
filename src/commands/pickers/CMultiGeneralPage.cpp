/*
 * Lets the player tick several generals on a wizard page and turns the ticks into a sorted list of
 * candidate positions. Ticking only updates the Next button; the positions are gathered in
 * OnWizardNext, so GetPositions reflects the last press of Next and not the current ticks.
 * Cancelling ends the whole sheet with -1.
 */
#include "commands/pickers/CMultiGeneralPage.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPropertySheet.h"

#include <algorithm>

namespace commands {

CMultiGeneralPage::CMultiGeneralPage(CRunningGame& game, SSpec spec, uint32_t pageKey)
    : CPropertyPage(pageKey), m_game(game), m_spec(spec), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_MULTI", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CMultiGeneralPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CMultiGeneralPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(m_spec.captionLine));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    SetPaneText("MSG_BOX_TXT", GetMessageText(m_spec.messageLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    // The maximum is handed to the list here, so a SetMaximum call made after this does not reach
    // the list by itself.
    m_list.SetSelectionMode(true, m_spec.maximum, false);
    m_list.SetCheckSelect(true);
    m_list.FillRows(m_spec.country != nullptr ? m_spec.country : m_game.turn.currentCountry, m_spec.filter, nullptr,
                    false);
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    UpdateNext();
    return true;
}

// The button state is worked out again on each activation, since the page may be returned to with
// ticks already set.
bool CMultiGeneralPage::OnSetActive() {
    UpdateNext();
    return true;
}

void CMultiGeneralPage::UpdateNext() {
    // IsBound is tested first so that the count is not asked of a list that has no control yet.
    if (orvik_plume::CDlgItemBase* next = GetDlgItem(kNextId))
        next->EnableWindow(m_list.IsBound() && m_list.GetSelectedCount() > 0);
}

void CMultiGeneralPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL && GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CMultiGeneralPage::OnSelChange(int32_t id) {
    if (id == kListId)
        UpdateNext();
}

// Rows are read in display order, which the list's sorting may change, so the positions are sorted
// before they are handed over: ticked rows with indexes 7, 2 and 5 give 2, 5, 7. Clearing first
// keeps a second press of Next from adding the same generals twice. With nothing ticked the wizard
// stays here, whatever the button shows.
int32_t CMultiGeneralPage::OnWizardNext() {
    m_positions.clear();
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        const CGeneralListModel::SRow* data = m_list.GetRowData(row);
        if (data != nullptr && m_list.GetItemState(row, orvik_plume::kListStateSelected) != 0)
            m_positions.push_back(static_cast<uint16_t>(data->index));
    }
    if (m_positions.empty())
        return kStay;
    std::sort(m_positions.begin(), m_positions.end());
    return kAdjacent;
}

void CMultiGeneralPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

}  // namespace commands
