/*
 * Fills a multi-select list with a country's serving generals and turns the ticked rows into two
 * parallel results. OnInitDialog collects the candidates into the game's shared working list and
 * gives each row its position there. Next reads the ticks back, sorts them by that position and
 * ends the dialog, so the results can be read once it has closed with IDOK.
 */
#include "commands/battle/CMainGoFrontGeneralDialog.h"

#include "util/MessageTable.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/DialogIds.h"

#include <algorithm>

namespace commands {

namespace {

constexpr int kDefendersMsgCaption = 1774;
constexpr int kDefendersMsgNext = 1771;
constexpr int kDefendersMsgPrompt = 1790;

}  // namespace

CMainGoFrontGeneralDialog::CMainGoFrontGeneralDialog(CRunningGame& game, const SCountryData* country,
                                                     const SGeneralData* governor)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_country(country), m_governor(governor), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_MULTI", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kNextId}, {"BTN_CANCEL", orvik_plume::IDCANCEL},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CMainGoFrontGeneralDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CMainGoFrontGeneralDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(kDefendersMsgCaption));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(kDefendersMsgNext));
    SetPaneText("MSG_BOX_TXT", GetMessageText(kDefendersMsgPrompt));
    SetPaneImage("MSG_BOX_BASE", 0);
    // Cancelling is shut off in three places: the pane is hidden, the item is disabled, and
    // OnCancel is overridden to do nothing.
    ShowPane("BTN_CANCEL", false);
    if (orvik_plume::CDlgItemBase* cancel = GetDlgItem(orvik_plume::IDCANCEL))
        cancel->EnableWindow(false);
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(true, kMaximum, false);
    m_list.SetCheckSelect(true);
    // The state's own generals: every figure is the player's to see.
    const int count = CollectGenerals(m_game, m_country, COLLECT_SERVING, 0, 0);
    for (int i = 0; i < count; ++i) {
        // The row carries i, not its place in the list, so skipping the governor leaves a gap:
        // with the governor at 0, the first row has position 1.
        SGeneralData* general = m_game.lists.candidates[i];
        if (general != nullptr && general != m_governor)
            m_list.Model().AddRow(general, true, i);
    }
    m_list.Rewrite();
    m_list.LockBusyRows();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

void CMainGoFrontGeneralDialog::Next() {
    std::vector<const CGeneralListModel::SRow*> ticked;
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetItemState(row, orvik_plume::kListStateSelected) != 0)
            if (const CGeneralListModel::SRow* data = m_list.GetRowData(row))
                ticked.push_back(data);
    // Rows are gathered in the order the list shows them; sorting by index makes the results
    // independent of it. Rows ticked with indices 5, 2, 7 come out as 2, 5, 7.
    std::sort(ticked.begin(), ticked.end(), [](const auto* a, const auto* b) { return a->index < b->index; });
    m_positions.clear();
    m_chosen.clear();
    for (const CGeneralListModel::SRow* data : ticked) {
        // Both vectors grow together, so entry k of each describes the same general.
        m_positions.push_back(static_cast<uint16_t>(data->index));
        m_chosen.push_back(data->general);
    }
    EndDialog(orvik_plume::IDOK);
}

void CMainGoFrontGeneralDialog::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == kNextId)
        Next();
}

}  // namespace commands
