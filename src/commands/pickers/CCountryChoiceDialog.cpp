/*
 * Lets the player pick one country from a list and closes as soon as a row is chosen.
 * Initialisation fills the list from the spec, clears the selection and then binds the tabs to the
 * finished list. A click arrives in OnSelChange, which passes on to OnOK; the caller reads the
 * result with GetChosen.
 */
#include "commands/pickers/CCountryChoiceDialog.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr int32_t kCountryChoiceRows = COUNTRY_COUNT;
constexpr int32_t kCountryChoiceNextId = 12324;

}  // namespace

CCountryChoiceDialog::CCountryChoiceDialog(CRunningGame& game, SCountryChoiceSpec spec)
    : CDialog(kDialogKey, nullptr, 0), m_game(game), m_spec(std::move(spec)), m_list(game) {
    // Static, because the dialog is handed a pointer to the table and its length.
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNI", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kCountryChoiceNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CCountryChoiceDialog::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kCountryChoiceRows);
}

bool CCountryChoiceDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kCountryChoiceNextId, 1773, GetMessageText(m_spec.messageLine)});
    m_list.SetColumns(kCountryPageColumns, false);
    m_list.SetSelectionMode(false, 1, false);
    // Set before either way of filling the rows, so that it is in place for both.
    m_list.Model().SetCallback(m_spec.callback);
    if (m_spec.rows == SCountryChoiceSpec::ERows::AllCountries) {
        m_list.FillGameRowsFor(m_spec.reference != nullptr ? m_spec.reference : m_game.turn.currentCountry,
                               m_spec.mode);
    } else {
        m_list.FillInfluenceRows(m_spec.influence != nullptr ? m_spec.influence : m_game.turn.currentInfluence,
                                 m_spec.mode);
    }
    // Nothing is chosen until the player clicks a row.
    for (auto& row : m_list.Model().Rows())
        row.selected = false;
    // The selection flags were changed directly in the model, so the list is written out again.
    m_list.Rewrite();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

void CCountryChoiceDialog::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    m_chosen = m_list.GetSelectedCountry();
    if (m_chosen != nullptr)
        OnOK();
}

// Reads the selection again because OK can also come without a row change. With no row selected
// the dialog stays open.
void CCountryChoiceDialog::OnOK() {
    m_chosen = m_list.GetSelectedCountry();
    if (m_chosen != nullptr)
        CDialog::OnOK();
}

// Only the tab buttons are handled here; any other id is left without effect.
void CCountryChoiceDialog::OnCommand(int32_t id) { m_tabs.OnCommand(id); }

}  // namespace commands
