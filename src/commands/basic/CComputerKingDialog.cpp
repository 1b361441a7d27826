/*
 * Lets the player tick the rulers that humans play and turns the ticks into a result per influence
 * number. Filling the list ticks the human rows and records them as the starting set. Later
 * changes of the ticks lead to Update, which compares them with that set to enable Next and brings
 * the "all" button up to date. A row's item data is an index into the model's rows, and that
 * entry's own index is the influence number; both steps are needed wherever ticks are read. Next
 * copies the ticks into the result fields and ends the dialog.
 */
#include "commands/basic/CComputerKingDialog.h"

#include "util/MessageTable.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr uint32_t kComputerKingColumns[] = {KCOL_RULER, KCOL_HOSTILITY, KCOL_TRUST};
constexpr orvik_plume::SDlgItemId kComputerKingItems[] = {
    {"NLIST_KUNSYU_MULTI", CComputerKingDialog::kListId},
    {"BTN_WIZ_NEXT", CComputerKingDialog::kNextId},
    {"BTN_CANCEL", orvik_plume::IDCANCEL},
    {"BTN_ALL", CComputerKingDialog::kAllId},
};

}  // namespace

CComputerKingDialog::CComputerKingDialog(CRunningGame& game)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_list(game) {
    SetDlgItemIdList(kComputerKingItems, static_cast<int32_t>(std::size(kComputerKingItems)));
}

void CComputerKingDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CComputerKingDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1775));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    SetPaneText("BTN_ALL_TXT", GetMessageText(kAllLine));
    SetPaneText("MSG_BOX_TXT", GetMessageText(2570));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(m_game.turn.currentInfluence, kComputerKingColumns);
    m_list.SetSelectionMode(true, 0, false);
    m_list.SetCheckSelect(true);
    // Every present ruler, the wandering ones too; the rows a human plays start ticked. They are ticked as a
    // click would tick them (a row inserted selected is the list's fixed row, which cannot be unticked).
    m_list.FillRows(KFILTER_WITH_CURRENT | KFILTER_WITH_WANDERING);
    const auto& rows = m_list.Model().Rows();
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row) {
        // The item data, not the row position, indexes the model's rows, so the lookup does not
        // depend on the order in which the list shows them.
        const uint32_t index = m_list.GetItemData(row);
        if (index >= rows.size() || !m_list.Model().IsMarkedHuman(rows[index]))
            continue;
        m_list.SetItemState(row, orvik_plume::kListStateSelected, orvik_plume::kListStateSelected);
        if (rows[index].index >= 0 && rows[index].index < INFLUENCE_COUNT)
            m_initiallyChosen[static_cast<size_t>(rows[index].index)] = true;
    }
    m_list.RedrawItems();
    // Update compares the selection count with this number, so it has to be set before the first
    // Update.
    m_rowCount = static_cast<int32_t>(rows.size());
    Update();
    return true;
}

// Walks the selected rows, each search starting from the last hit, until a negative row ends it.
// The result is ordered by influence number, so it can be compared directly with the starting set.
std::array<bool, INFLUENCE_COUNT> CComputerKingDialog::TickedNow() {
    std::array<bool, INFLUENCE_COUNT> ticked{};
    const auto& rows = m_list.Model().Rows();
    for (int32_t row = m_list.GetNextItem(-1, orvik_plume::kListStateSelected); row >= 0;
         row = m_list.GetNextItem(row, orvik_plume::kListStateSelected)) {
        const uint32_t index = m_list.GetItemData(row);
        if (index < rows.size() && rows[index].index >= 0 && rows[index].index < INFLUENCE_COUNT)
            ticked[static_cast<size_t>(rows[index].index)] = true;
    }
    return ticked;
}

void CComputerKingDialog::Update() {
    // Next depends on which rulers are ticked, not on how many: if the dialog opened with ruler 2
    // ticked, ticking 5 instead enables it, and going back to 2 alone disables it.
    if (orvik_plume::CDlgItemBase* next = GetDlgItem(kNextId))
        next->EnableWindow(TickedNow() != m_initiallyChosen);
    // Recomputed from the list, so ticking the last free row by hand also flips the "all" button.
    m_allSelected = m_list.IsBound() && m_list.GetSelectedCount() == m_rowCount;
    ShowAllState();
}

void CComputerKingDialog::ShowAllState() {
    SetPaneText("BTN_ALL_TXT", GetMessageText(m_allSelected ? kNoneLine : kAllLine));
    SetPaneImage("ALL_MRK", m_allSelected ? kAllPicture : kNonePicture);
}

void CComputerKingDialog::SelectAll(bool select) {
    // The selected flag is the mask in both cases, so a state of 0 clears it.
    for (int32_t row = 0; row < m_list.GetItemCount(); ++row)
        m_list.SetItemState(row, select ? orvik_plume::kListStateSelected : 0, orvik_plume::kListStateSelected);
    m_list.RedrawItems();
}

void CComputerKingDialog::OnSelChange(int32_t id) {
    if (id == kListId)
        Update();
}

// Rebuilds the result from the ticks at this moment. With rulers 3 and 7 ticked and 3 the current
// one, the count is 2, the current ruler is chosen, but not alone. A current index outside the
// table counts as not chosen.
void CComputerKingDialog::OnNext() {
    const std::array<bool, INFLUENCE_COUNT> ticked = TickedNow();
    const uint8_t current = m_game.IndexOf(m_game.turn.currentInfluence);
    m_selectedCount = 0;
    m_chosen = {};
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (!ticked[i])
            continue;
        ++m_selectedCount;
        m_chosen[i] = true;
    }
    m_currentChosen = current < INFLUENCE_COUNT && m_chosen[current];
    m_currentChosenAlone = m_currentChosen && m_selectedCount == 1;
    CDialog::OnOK();
}

void CComputerKingDialog::OnCommand(int32_t id) {
    switch (id) {
    case kAllId:
        // The button reverses the last known state: with some rows unticked it ticks all, with all
        // ticked it clears all. Update then derives the flag again from the list.
        m_allSelected = !m_allSelected;
        ShowAllState();
        SelectAll(m_allSelected);
        Update();
        break;
    case kNextId: OnNext(); break;
    case orvik_plume::IDCANCEL: OnCancel(); break;
    default: break;
    }
}

}  // namespace commands
