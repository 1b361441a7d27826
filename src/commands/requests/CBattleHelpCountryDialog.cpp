/*
 * Asks which of the helper's states will answer a request for help. The request kind supplies the
 * question and the refusal text, and the rows come from the helper's states, narrowed to the
 * offered ones if any were given. Selecting a row ends the dialog through OnOK, while cancelling
 * ends it only after the refusal is confirmed.
 */
#include "commands/requests/CBattleHelpCountryDialog.h"

#include "util/MessageTable.h"
#include "commands/requests/HelpRefusal.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>

namespace commands {

namespace {

// Countries the rules can help from: owned by the helper and able to send troops to the battle.
constexpr int32_t kHelpingCountryMode = 21;

}  // namespace

// The offered states are kept as a span and the request kind as a reference, so both must outlive
// the dialog.
CBattleHelpCountryDialog::CBattleHelpCountryDialog(CRunningGame& game, EHelpRequest request,
                                                   const SInfluenceData* helper,
                                                   std::span<SCountryData* const> offered)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_helper(helper), m_list(game), m_kind(HelpRequestKindOf(request)),
      m_offered(offered) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNI", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kNextId}, {"BTN_CANCEL", orvik_plume::IDCANCEL},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CBattleHelpCountryDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, COUNTRY_COUNT);
}

bool CBattleHelpCountryDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // Selecting a row already completes this step, so Next is hidden and also disabled.
    if (orvik_plume::CDlgItemBase* next = GetDlgItem(kNextId)) {
        next->ShowWindow(false, false);
        next->EnableWindow(false);
    }
    SetPaneText("CAPTION_TXT", GetMessageText(1773));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    SetPaneText("MSG_BOX_TXT", GetMessageText(m_kind.countryLine));
    SetPaneImage("MSG_BOX_BASE", 0);
    // The helper's own states: every figure of them is his to see.
    m_list.SetColumns(kCountryPageColumns, true);
    m_list.SetSelectionMode(false, 1, false);
    m_list.Model().SetHelpingInfluence(m_helper);
    // The filter goes in before the rows are filled. It turns each country index into its record
    // and looks for that pointer among the offered states. An empty span installs no filter, which
    // leaves the choice to the helper and the mode alone; a filter over an empty span would reject
    // every state.
    if (!m_offered.empty()) {
        m_list.Model().SetCallback([this](uint8_t country) {
            const SCountryData* listed = m_game.Country(country);
            return std::find(m_offered.begin(), m_offered.end(), listed) != m_offered.end();
        });
    }
    m_list.FillInfluenceRows(m_helper, kHelpingCountryMode);
    // Rows start unselected so that the player's own pick is what ends the dialog; Rewrite then
    // brings the list in line with the changed model.
    for (auto& row : m_list.Model().Rows())
        row.selected = false;
    m_list.Rewrite();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    m_tab = 0;
    return true;
}

void CBattleHelpCountryDialog::OnSelChange(int32_t id) {
    if (id == kListId)
        OnOK();
}

// Without a selected country the dialog stays open.
void CBattleHelpCountryDialog::OnOK() {
    m_chosen = m_list.GetSelectedCountry();
    if (m_chosen != nullptr)
        CDialog::OnOK();
}

void CBattleHelpCountryDialog::OnCancel() {
    if (ConfirmHelpRefusal(m_kind.refusalLine))
        EndDialog(orvik_plume::IDCANCEL);
}

void CBattleHelpCountryDialog::OnCommand(int32_t id) {
    // m_tab follows the tabs only when they have handled the id.
    if (m_tabs.OnCommand(id))
        m_tab = m_tabs.Current();
}

}  // namespace commands
