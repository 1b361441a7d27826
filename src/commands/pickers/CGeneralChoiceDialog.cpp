/*
 * Lets the player pick one general from a filtered list, with a say for the caller in both
 * accepting and cancelling. A row click goes through OnSelChange to OnOK, where the caller's
 * callback may turn the choice down. Cancel button, cancel key and window command all meet in
 * Cancel, which follows the spec's cancel kind.
 */
#include "commands/pickers/CGeneralChoiceDialog.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr int32_t kGeneralChoiceRows = kGeneralListCapacity;
constexpr int32_t kGeneralChoiceNextId = 12324;

}  // namespace

CGeneralChoiceDialog::CGeneralChoiceDialog(CRunningGame& game, SGeneralChoiceSpec spec)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_spec(std::move(spec)), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kGeneralChoiceNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CGeneralChoiceDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralChoiceRows);
}

bool CGeneralChoiceDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kGeneralChoiceNextId, kCaptionLine, GetMessageText(m_spec.messageLine), kCancelLine});
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    m_list.FillRows(m_spec.country, m_spec.filter, m_spec.leaveOut, false);
    if (!m_spec.highlight.empty())
        m_list.HighlightColumns(m_spec.highlight);
    m_tabs.Bind(*this, m_list);
    // The tabs are shown last, when columns and rows exist; the spec decides which group opens
    // first.
    m_tabs.Show(m_spec.firstTab);
    return true;
}

void CGeneralChoiceDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen != nullptr)
        OnOK();
}

void CGeneralChoiceDialog::OnOK() {
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen == nullptr)
        return;
    // The callback may veto the general. The dialog then stays open with no row selected and no
    // choice kept, so the player can pick again.
    if (m_spec.onChosen && !m_spec.onChosen(m_chosen)) {
        m_list.DeselectAll();
        m_chosen = nullptr;
        return;
    }
    CDialog::OnOK();
}

// None ignores the request altogether. ConfirmWithMask goes on only if a confirm callback is set
// and agrees; without one the dialog cannot be cancelled. BackFlag closes like Plain but leaves a
// mark that tells going back from giving up.
void CGeneralChoiceDialog::Cancel() {
    switch (m_spec.cancel) {
    case ECancelKind::None: return;
    case ECancelKind::ConfirmWithMask:
        if (!m_spec.confirmCancel || !m_spec.confirmCancel())
            return;
        break;
    case ECancelKind::BackFlag: m_wentBack = true; break;
    case ECancelKind::Plain: break;
    }
    // A choice must not survive a cancel, so it is dropped before the dialog closes.
    m_chosen = nullptr;
    CDialog::OnCancel();
}

void CGeneralChoiceDialog::OnCancel() { Cancel(); }

void CGeneralChoiceDialog::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    // The spec may name a cancel button of its own; the standard id works beside it.
    if (id == m_spec.cancelId || id == orvik_plume::IDCANCEL)
        Cancel();
}

}  // namespace commands
