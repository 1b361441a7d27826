/*
 * Lets the player tick two rulers in one list and closes by itself when the second is ticked. Each
 * selection change scans the ticked rows afresh, and the two results are stored for the caller to
 * read through First and Second. The small general dialog at the end swaps in a prompt prepared by
 * its caller.
 */
#include "commands/diplomacy/CTigerKingDialog.h"

#include "util/MessageTable.h"
#include "commands/lists/ListColumns.h"
#include "game/CRunningGame.h"

namespace commands {

namespace {

constexpr uint32_t kTigerKingColumns[] = {KCOL_RULER, KCOL_HOSTILITY, KCOL_TRUST};
constexpr uint32_t kTigerKingLine = 1848;
constexpr int32_t kTigerKingPicks = 2;

}  // namespace

CTigerKingDialog::CTigerKingDialog(CRunningGame& game) : CDialog(kDialogKey, nullptr, 0), m_game(game), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {{"NLIST_KUNSYU", kListId}, {"BTN_CANCEL", 2}};
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CTigerKingDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CTigerKingDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1775));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    SetPaneText("MSG_BOX_TXT", GetMessageText(kTigerKingLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(m_game.turn.currentInfluence, kTigerKingColumns);
    m_list.SetSelectionMode(true, kTigerKingPicks, false);
    m_list.FillRows(KFILTER_RECEIVES_ENVOY | 0x02);
    return true;
}

void CTigerKingDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    // The first two ticked rows in list order.
    SInfluenceData* picks[kTigerKingPicks] = {};
    int count = 0;
    auto& rows = m_list.Model().Rows();
    for (int32_t row = m_list.GetNextItem(-1, orvik_plume::kListStateSelected); row >= 0 && count < kTigerKingPicks;
         row = m_list.GetNextItem(row, orvik_plume::kListStateSelected)) {
        // The item data is an index into the model's rows. It is checked against the size, and a
        // row without an influence is passed over without being counted.
        const uint32_t index = m_list.GetItemData(row);
        if (index < rows.size() && rows[index].influence != nullptr)
            picks[count++] = rows[index].influence;
    }
    // With one row ticked the dialog stays open and nothing is stored, so the stored rulers are
    // set as a pair.
    if (count < kTigerKingPicks)
        return;
    m_first = picks[0];
    m_second = picks[1];
    CDialog::OnOK();
}

// Other ids are ignored, so an OK command cannot close the dialog before two rulers are ticked.
void CTigerKingDialog::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL)
        OnCancel();
}

bool CPromptedGeneralDialog::OnInitDialog() {
    if (!CGeneralChoiceDialog::OnInitDialog())
        return false;
    // Set after the base class has initialised, so the caller's text is the one left in the pane.
    SetPaneText("MSG_BOX_TXT", m_prompt.c_str());
    return true;
}

}  // namespace commands
