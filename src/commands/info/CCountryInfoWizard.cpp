/*
 * Lets the player pick a state and, when that state is foreign and still unknown, a general to
 * send there. The two pages share no data directly: they write their choices into the wizard,
 * which the caller reads after the dialog ends. The state page either finishes at once or moves on
 * to the general page, and stepping back from there clears the chosen state. The dialog's result
 * tells finishing, backing out and cancelling apart.
 */
#include "commands/info/CCountryInfoWizard.h"

#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "orvik_plume/DialogIds.h"

namespace commands {

namespace {

// The general page's cancel button carries this id, not the 2 used on the state page; that page's
// OnCommand turns it into IDCANCEL.
constexpr int32_t kStateNoCancelButton = 101;

}  // namespace

CCountryInfoCListPage::CCountryInfoCListPage(CRunningGame& game, CCountryInfoWizard& wizard)
    : CPropertyPage(kPageKey), m_game(game), m_wizard(wizard), m_list(game), m_tabs([] {
          CColumnTabs::SSpec spec = CColumnTabs::CountryTabs(1450, 1451);
          spec.groups[1][1] = 9;  // the information list shows every column
          return spec;
      }()) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNI", kListId}, {"TAB_00", 1450}, {"TAB_01", 1451},
        {"BTN_WIZ_NEXT", orvik_plume::ID_WIZNEXT}, {"BTN_WIZ_BACK", orvik_plume::ID_WIZBACK}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CCountryInfoCListPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, COUNTRY_COUNT);
}

bool CCountryInfoCListPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1863));
    SetPaneText("MSG_BOX_TXT", GetMessageText(1862));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1764));
    SetPaneText("BTN_WIZ_BACK_TXT", GetMessageText(1765));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetSelectionMode(false, 1, false);
    if (m_wizard.OtherStates()) {
        m_list.SetColumns(kCountryPageColumns, false);
        m_list.FillGameRows(0);
    } else {
        m_list.SetColumns(kCountryPageColumns, true);
        m_list.FillGameRowsFor(m_wizard.DefaultCountry(), 3);
    }
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

bool CCountryInfoCListPage::OnSetActive() {
    // Cleared on each return to this page. Otherwise a player who came back from the general page
    // and then chose a known state would finish with the flag still set.
    m_wizard.SetGeneralPageUsed(false);
    // Back from the general page the chosen row is refreshed and let go; on the first showing the first row
    // stays selected, so that Next chooses it.
    if (m_shown)
        m_list.RefreshSelectedRow();
    m_shown = true;
    return true;
}

// Reached from a selection in the list as well as from Next; with nothing selected it does nothing
// and the page stays open.
void CCountryInfoCListPage::Choose() {
    SCountryData* country = m_list.GetSelectedCountry();
    if (country == nullptr)
        return;
    m_wizard.SetChosen(country);
    // The map callback is optional, and calling an empty std::function would throw.
    if (m_wizard.selectOnMap)
        m_wizard.selectOnMap(country);
    const SCountryData* current = m_game.turn.currentCountry;
    // A state counts as seen when it is known or has the same owner as the current one. In the
    // other-states list, a state that is neither leads to the general page; in the own-states list
    // this result does not matter.
    const bool seen = IsCountryKnown(m_game, m_game.IndexOf(country)) ||
                      (current != nullptr && country->owner == current->owner);
    if (!m_wizard.OtherStates() || seen) {
        m_wizard.EndDialog(orvik_plume::ID_WIZFINISH);
        return;
    }
    m_wizard.SetGeneralPageUsed(true);
    m_wizard.GoNext(0);
}

void CCountryInfoCListPage::OnSelChange(int32_t id) {
    if (id == kListId)
        Choose();
}

int32_t CCountryInfoCListPage::OnWizardNext() {
    Choose();
    // Choose has already ended the dialog or moved to the general page, so the sheet must not
    // advance by itself. It would otherwise do so even with no state selected.
    return kStay;
}

void CCountryInfoCListPage::OnCommand(int32_t id) {
    // The tabs get the command first; an id they handle goes no further.
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::ID_WIZBACK)
        m_wizard.EndDialog(orvik_plume::ID_WIZBACK);
    else if (id == orvik_plume::ID_WIZNEXT)
        Choose();
}

CCountryInfoGListPage::CCountryInfoGListPage(CRunningGame& game, CCountryInfoWizard& wizard)
    : CPropertyPage(kPageKey), m_game(game), m_wizard(wizard), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", orvik_plume::ID_WIZNEXT}, {"BTN_WIZ_BACK", orvik_plume::ID_WIZBACK},
        {"BTN_CANCEL", kStateNoCancelButton},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CCountryInfoGListPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CCountryInfoGListPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    SetPaneText("CAPTION_TXT", GetMessageText(1747));
    SetPaneText("MSG_BOX_TXT", GetMessageText(1922));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1764));
    SetPaneText("BTN_WIZ_BACK_TXT", GetMessageText(1765));
    // Next has no use here, since selecting a general finishes the wizard.
    ShowPane("BTN_WIZ_NEXT", false);
    ShowPane("BTN_WIZ_NEXT_TXT", false);
    SetPaneImage("MSG_BOX_BASE", 0);
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    // The rows come from the current state, where the general sets out, and not from the state
    // chosen on the page before.
    m_list.FillRows(m_game.turn.currentCountry, 0x61, nullptr, false);
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

void CCountryInfoGListPage::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    if (SGeneralData* general = m_list.GetSelectedGeneral(); general != nullptr) {
        m_wizard.SetChosenGeneral(general);
        // The state chosen earlier is still in the wizard, so the caller finds both the state and
        // the general.
        m_wizard.EndDialog(orvik_plume::ID_WIZFINISH);
    }
}

void CCountryInfoGListPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == kStateNoCancelButton) {
        // Cancelling leaves the chosen state set, so the caller has to go by the dialog's result
        // and not by Chosen().
        m_wizard.EndDialog(orvik_plume::IDCANCEL);
    } else if (id == orvik_plume::ID_WIZBACK) {
        // Undoes what Choose did: the map returns to the default state and the choice is dropped
        // before the state page becomes active again.
        if (m_wizard.selectOnMap)
            m_wizard.selectOnMap(m_wizard.DefaultCountry());
        m_wizard.SetChosen(nullptr);
        m_wizard.GoBack(0);
    }
}

// The pages receive the wizard while it is still being built, so their constructors may only store
// the reference. The state page is added first because GoNext leads from it to the general page.
CCountryInfoWizard::CCountryInfoWizard(CRunningGame& game, bool otherStates, const SCountryData* defaultCountry)
    : CPropertySheet(LAYOUT_MOVE_SHEET, 0), m_otherStates(otherStates), m_default(defaultCountry),
      m_statePage(game, *this), m_generalPage(game, *this) {
    AddPage(&m_statePage);
    AddPage(&m_generalPage);
}

}  // namespace commands
