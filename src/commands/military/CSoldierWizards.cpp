/*
 * Runs conscription and reorganisation as two-page wizards: first the general who acts, then the
 * distribution of soldiers. Both first pages share one opening and hand their choice to the
 * distribution page before calling GoNext. Conscription also asks for an amount and applies it at
 * once, and moves to the second page only if there is something to distribute; otherwise the
 * wizard finishes from the first page. Reorganisation passes on just the acting general, who is
 * marked when the distribution is confirmed.
 */
#include "commands/military/CSoldierWizards.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandReport.h"
#include "commands/military/CommandKeypad.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/CommandEffects.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>

namespace commands {

namespace {

constexpr int32_t kSoldierSheetSlot = 72;
constexpr uint16_t kFullUnit = 10000;
constexpr int32_t kConscriptionKeypadPlace = 3;

const orvik_plume::SDlgItemId kSoldierGeneralPageIds[] = {
    {"NLIST_BUSYOU_SINGLE", kSoldierListId}, {"TAB_00", 1456},          {"TAB_01", 1457},
    {"BTN_WIZ_NEXT", kSoldierNextId},        {"BTN_CANCEL", 2},         {"BTN_WIZ_BACK", kSoldierBackId},
    {"BLACK_MASK", kSoldierMaskId},
};

// The shared opening of the two first pages: texts, the list of generals who may act, tab 0.
void InitSoldierGeneralPage(orvik_plume::CDialog& page, CRunningGame& game, CGeneralListCtrl& list, CColumnTabs& tabs,
                            uint32_t messageLine) {
    OpenChoiceStep(page, {kSoldierNextId, 1774, GetMessageText(messageLine)});
    ShowDialogButton(page, kSoldierBackId, false);
    page.ShowPane("BLACK_MASK", false);
    list.SetColumns(kGeneralPageColumns, 0, 0);
    list.SetSelectionMode(false, 1, false);
    // 0x61 joins GFILTER_NOT_ACTED (0x20) and GFILTER_IDLE (0x40) with collector flag 0x01. The
    // distribution page fills with 0x01 alone, so generals who cannot act here can still have
    // their soldiers changed there.
    list.FillRows(game.turn.currentCountry, 0x61, nullptr, false);
    tabs.Bind(page, list);
    tabs.Show(0);
}

}  // namespace

CConscriptionGeneralPage::CConscriptionGeneralPage(CRunningGame& game, CReorganizationPage& distribution,
                                                   int32_t maximum)
    : CPropertyPage(kSoldierPageKey), m_game(game), m_distribution(distribution), m_list(game), m_maximum(maximum) {
    SetDlgItemIdList(kSoldierGeneralPageIds, static_cast<int32_t>(std::size(kSoldierGeneralPageIds)));
}

void CConscriptionGeneralPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kSoldierListId, &m_list, kGeneralListCapacity);
}

bool CConscriptionGeneralPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    InitSoldierGeneralPage(*this, m_game, m_list, m_tabs, 1855);
    return true;
}

void CConscriptionGeneralPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL)
        OnCancel();
}

void CConscriptionGeneralPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CConscriptionGeneralPage::OnSelChange(int32_t id) {
    if (id != kSoldierListId)
        return;
    m_chosen = m_list.GetSelectedGeneral();
    // A selection change can also leave no general selected; the keypad is not opened then.
    if (m_chosen == nullptr)
        return;
    SetPaneText("MSG_BOX_TXT", GetMessageText(1856));
    int32_t value = 0;
    // The amount is entered in hundreds of soldiers, from m_minimum to the maximum given to the
    // constructor.
    const int32_t result =
        RunCommandKeypad(1857, m_minimum, m_maximum, 0, 0, kConscriptionKeypadPlace, value);
    // Leaving the keypad ends the whole wizard; nothing has been raised or marked yet.
    if (result != orvik_plume::IDOK) {
        if (GetSheet() != nullptr)
            GetSheet()->EndDialog(-1);
        return;
    }
    Conscript(m_list.GetSelectedGeneral(), value);
}

// Carries out the levy, with amount in hundreds. It ends in one of four ways: nothing raised, all
// to a lone general, a pool for the player to distribute, or every unit filled. The sheet may be
// null, in which case the game data still changes but no page is moved or closed.
void CConscriptionGeneralPage::Conscript(SGeneralData* general, int32_t amount) {
    orvik_plume::CPropertySheet* sheet = GetSheet();
    m_amount = amount;
    m_chosen = general;
    if (amount <= 0) {
        // A zero amount with a general finishes the wizard without marking the game modified or
        // the general as having acted; m_zeroAmount records this outcome. Without a general the
        // page stays open.
        if (general != nullptr) {
            m_zeroAmount = 1;
            if (sheet != nullptr)
                sheet->EndDialog(orvik_plume::ID_WIZFINISH);
        }
        return;
    }
    SCountryData* country = m_game.turn.currentCountry;
    MarkGameModified(m_game);
    MarkGeneralActed(general);
    const uint32_t hundreds = static_cast<uint32_t>(amount);
    ApplyConscription(m_game, hundreds);
    // With a single general in the country there is nothing to share out, so he takes the whole
    // levy.
    if (country != nullptr && CountGeneralsInList(country->governor) == 1) {
        SGeneralData* only = country->governor;
        // Training is worked out first because it needs the old soldier count. For 2000 men at 60
        // and an amount of 10, the 1000 recruits at 0 bring it to 40 and the unit to 3000.
        only->training = static_cast<uint8_t>(WeightedAveragePercent(only->training, only->soldiers, 0, hundreds * 100));
        only->soldiers = AddWordCapped(only->soldiers, hundreds * 100, kFullUnit);
        if (sheet != nullptr)
            sheet->EndDialog(orvik_plume::ID_WIZFINISH);
        return;
    }
    // The room is read after ApplyConscription has run. A levy below it leaves a choice of who
    // gets the soldiers, so the player distributes them.
    if (hundreds < GetConscriptionRoom(m_game)) {
        // The pool counts single soldiers, so an amount of 25 becomes 2500. It must be set before
        // GoNext opens the page that reads it.
        m_distribution.StartConscription(amount * 100, general);
        if (sheet != nullptr)
            sheet->GoNext(0);
        return;
    }
    // The levy covers all the room there is, so no distribution is needed.
    FillUnitsToFullStrength(m_game);
    if (sheet != nullptr)
        sheet->EndDialog(orvik_plume::ID_WIZFINISH);
}

CReorganizationGeneralPage::CReorganizationGeneralPage(CRunningGame& game, CReorganizationPage& distribution)
    : CPropertyPage(kSoldierPageKey), m_game(game), m_distribution(distribution), m_list(game) {
    SetDlgItemIdList(kSoldierGeneralPageIds, static_cast<int32_t>(std::size(kSoldierGeneralPageIds)));
}

void CReorganizationGeneralPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kSoldierListId, &m_list, kGeneralListCapacity);
}

bool CReorganizationGeneralPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    InitSoldierGeneralPage(*this, m_game, m_list, m_tabs, 1860);
    return true;
}

void CReorganizationGeneralPage::OnCommand(int32_t id) {
    if (m_tabs.OnCommand(id))
        return;
    if (id == orvik_plume::IDCANCEL)
        OnCancel();
}

void CReorganizationGeneralPage::OnCancel() {
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

void CReorganizationGeneralPage::OnSelChange(int32_t id) {
    if (id != kSoldierListId)
        return;
    m_chosen = m_list.GetSelectedGeneral();
    if (m_chosen == nullptr)
        return;
    // He is only remembered here, not marked as having acted, so cancelling on the next page does
    // not use up his action.
    m_distribution.SetActingGeneral(m_chosen);
    if (GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

CConscriptionWizard::CConscriptionWizard(CRunningGame& game, int32_t maximum)
    : CPropertySheet(kSoldierSheetSlot, 0), m_distribution(game), m_general(game, m_distribution, maximum) {
    EnableButtonTexts();
    // The page order matters: the general page comes first, and its GoNext leads to the
    // distribution page.
    AddPage(&m_general);
    AddPage(&m_distribution);
}

CReorganizationWizard::CReorganizationWizard(CRunningGame& game)
    : CPropertySheet(kSoldierSheetSlot, 0), m_distribution(game), m_general(game, m_distribution) {
    // StartConscription is not called in this wizard, so the distribution page opens with an empty
    // pool, saved copies and a working Cancel.
    EnableButtonTexts();
    AddPage(&m_general);
    AddPage(&m_distribution);
}

}  // namespace commands
