/*
 * Lets the player pick one ruler on a wizard page. The spec's flags decide which rows the list
 * holds; selecting one stores its influence and advances the sheet at once. Cancelling, by button
 * or through OnCancel, ends the whole sheet with -1.
 */
#include "commands/pickers/CKingPage.h"

#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CPropertySheet.h"

namespace commands {

namespace {

constexpr uint32_t kKingPageColumns[] = {KCOL_RULER, KCOL_HOSTILITY, KCOL_TRUST};

}  // namespace

CKingPage::CKingPage(CRunningGame& game, SSpec spec)
    : CPropertyPage(kPageKey), m_game(game), m_spec(spec), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNSYU", kListId}, {"BTN_WIZ_NEXT", 12324}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CKingPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, INFLUENCE_COUNT);
}

bool CKingPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1775));
    SetPaneText("MSG_BOX_TXT", GetMessageText(m_spec.messageLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(m_game.turn.currentInfluence, kKingPageColumns);
    m_list.SetSelectionMode(false, 1, false);
    m_list.FillRows(m_spec.flags);
    // Comes after FillRows because the marks belong to rows that already exist.
    m_list.MarkAllies();
    return true;
}

void CKingPage::OnCommand(int32_t id) {
    if (id == orvik_plume::IDCANCEL && GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CKingPage::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    // The choice is stored before GoNext so that the following page can already read it through
    // GetChosen. A change that leaves nothing selected stores null and does not advance.
    m_chosen = m_list.GetSelectedInfluence();
    if (m_chosen != nullptr && GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

void CKingPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

}  // namespace commands
