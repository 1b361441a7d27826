/*
 * Runs a two-page choice, first a country of one influence and then a general serving there. The
 * general page keeps a reference to the country page and reads its chosen country when it fills
 * its list, so the country has to be stored before the sheet moves on. Both pages react to a
 * selected row in the same way whether it comes from a selection change, the Next button or the
 * page becoming active. The sheet's end code tells the outcome, and RunSpoilsWizard turns
 * everything except ID_WIZFINISH into null.
 */
#include "commands/personnel/CSpoilsWizard.h"

#include "commands/kit/ChoiceOpening.h"

#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "orvik_plume/IFrameworkHost.h"
#include "game/CRunningGame.h"
#include "orvik_plume/CDlgItemBase.h"

namespace commands {

namespace {

constexpr int32_t kSpoilsNextId = 12324;
constexpr uint32_t kSpoilsMessageLine = 1892;
// Every serving general, whether he acted this turn or is busy.
constexpr uint32_t kAllServing = 0x01;

}  // namespace

CSpoilsCountryPage::CSpoilsCountryPage(CRunningGame& game) : CPropertyPage(kPageKey), m_game(game), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_KUNI", kListId}, {"TAB_00", 1450}, {"TAB_01", 1451},
        {"BTN_WIZ_NEXT", kSpoilsNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CSpoilsCountryPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, COUNTRY_COUNT);
}

// Without an influence set beforehand, the rows come from the current influence. The selection
// flags are cleared in the model and the list rewritten, because a row left selected would make
// OnSetActive go on to the generals before the player has chosen.
bool CSpoilsCountryPage::OnInitDialog() {
    // The item's event shows over the map: the full country panel gives the pages room.
    Host().ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
    if (!CPropertyPage::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kSpoilsNextId, 1773, GetMessageText(kSpoilsMessageLine)});
    ShowDialogButton(*this, orvik_plume::IDCANCEL, false);
    m_list.SetColumns(kCountryPageColumns, false);
    m_list.SetSelectionMode(false, 1, false);
    m_list.FillInfluenceRows(m_influence != nullptr ? m_influence : m_game.turn.currentInfluence, 0);
    for (auto& row : m_list.Model().Rows())
        row.selected = false;
    m_list.Rewrite();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

// m_chosen is stored before GoNext because the general page asks for it while it sets itself up.
// With no row selected the earlier choice is kept.
void CSpoilsCountryPage::GoOnWhenSelected() {
    if (m_list.GetSelectedCountry() == nullptr)
        return;
    m_chosen = m_list.GetSelectedCountry();
    if (GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

// The tabs see each command first and consume their own ids. Next without a selected row ends the
// sheet with -1, which RunSpoilsWizard reports as null like any other unfinished end.
void CSpoilsCountryPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == kSpoilsNextId) {
        m_chosen = m_list.GetSelectedCountry();
        if (GetSheet() != nullptr) {
            if (m_chosen != nullptr)
                GetSheet()->GoNext(0);
            else
                GetSheet()->EndDialog(-1);
        }
    }
}

void CSpoilsCountryPage::OnSelChange(int32_t id) {
    if (id == kListId)
        GoOnWhenSelected();
}

bool CSpoilsCountryPage::OnSetActive() {
    GoOnWhenSelected();
    return true;
}

// The country page is held by reference and must outlive this page. CSpoilsWizard ensures it by
// declaring m_country before m_general, since members are destroyed in reverse order.
CSpoilsGeneralPage::CSpoilsGeneralPage(CRunningGame& game, const CSpoilsCountryPage& countryPage)
    : CPropertyPage(kPageKey), m_game(game), m_countryPage(countryPage), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kListId}, {"TAB_00", 1456}, {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kSpoilsNextId}, {"BTN_CANCEL", 2},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

void CSpoilsGeneralPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kListId, &m_list, kGeneralListCapacity);
}

bool CSpoilsGeneralPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    OpenChoiceStep(*this, {kSpoilsNextId, 1774, GetMessageText(kSpoilsMessageLine), 1765});
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    // The rows belong to the country chosen at the moment this runs. The selection is dropped
    // afterwards so that OnSetActive does not finish the wizard with a general nobody picked.
    m_list.FillRows(m_countryPage.GetChosen(), kAllServing, nullptr, false);
    m_list.DeselectAll();
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    return true;
}

// Unlike the country page, this overwrites m_chosen even with null, so it always matches the
// list's selection at the last call. Without a selected row the sheet stays open.
void CSpoilsGeneralPage::FinishWhenSelected() {
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen != nullptr && GetSheet() != nullptr)
        GetSheet()->EndDialog(orvik_plume::ID_WIZFINISH);
}

// m_chosen is left as it is; the end code alone tells the caller that the choice does not count.
void CSpoilsGeneralPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(CSpoilsWizard::kBackedOut);
}

void CSpoilsGeneralPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL)
        OnCancel();
    else if (id == kSpoilsNextId)
        FinishWhenSelected();
}

void CSpoilsGeneralPage::OnSelChange(int32_t id) {
    if (id == kListId)
        FinishWhenSelected();
}

bool CSpoilsGeneralPage::OnSetActive() {
    FinishWhenSelected();
    return true;
}

// The sheet is given pointers to its own members, so the pages live exactly as long as the wizard.
// They are added in the order they are walked through, country first.
CSpoilsWizard::CSpoilsWizard(CRunningGame& game) : CPropertySheet(kSheetSlot, 0), m_country(game), m_general(game, m_country) {
    EnableButtonTexts();
    AddPage(&m_country);
    AddPage(&m_general);
}

SGeneralData* RunSpoilsWizard(CRunningGame& game, const SInfluenceData* influence) {
    CSpoilsWizard wizard(game);
    // The influence has to be set before DoModal, because the country page fills its rows during
    // its initialisation and does not refill them when the influence changes.
    wizard.CountryPage().SetInfluence(influence);
    if (wizard.DoModal() != orvik_plume::ID_WIZFINISH)
        return nullptr;
    return wizard.GetChosen();
}

}  // namespace commands
