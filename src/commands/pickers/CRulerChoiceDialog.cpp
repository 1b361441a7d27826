/*
 * Runs a one-step choice of a ruler. The constructor keeps the message line and list flags until
 * OnInitDialog uses them to set the question and fill the rows. Selecting a row goes through OnOK,
 * which closes the dialog only if an influence is selected.
 */
#include "commands/pickers/CRulerChoiceDialog.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"

namespace commands {

namespace {

constexpr uint32_t kRulerChoiceColumns[] = {KCOL_RULER, KCOL_HOSTILITY, KCOL_TRUST};

}  // namespace

CRulerChoiceDialog::CRulerChoiceDialog(CRunningGame& game, uint32_t messageLine, uint32_t flags)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_messageLine(messageLine), m_flags(flags), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {{"NLIST_KUNSYU", kListId}, {"BTN_CANCEL", 2}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CRulerChoiceDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CRulerChoiceDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1775));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    SetPaneText("MSG_BOX_TXT", GetMessageText(m_messageLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(m_game.turn.currentInfluence, kRulerChoiceColumns);
    m_list.SetSelectionMode(false, 1, false);
    m_list.FillRows(m_flags);
    return true;
}

void CRulerChoiceDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    // A change that clears the selection stores null and leaves the dialog open.
    m_chosen = m_list.GetSelectedInfluence();
    if (m_chosen != nullptr)
        OnOK();
}

// Reads the selection again because OnOK can also be reached without a selection change. Without a
// selected row the base OnOK is not called, so IDOK is not returned with a null choice.
void CRulerChoiceDialog::OnOK() {
    m_chosen = m_list.GetSelectedInfluence();
    if (m_chosen != nullptr)
        CDialog::OnOK();
}

}  // namespace commands
