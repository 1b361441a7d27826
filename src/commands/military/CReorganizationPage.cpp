/*
 * Moves soldiers between the current country's units through a shared pool. Choosing a general
 * opens the keypad, and SetUnitSoldiers changes the live general and the pool by opposite amounts,
 * so units plus pool keep the same total. Confirm sends what is left in the pool to the population
 * and marks the acting general; OnCancel copies the saved generals back instead. In conscription
 * StartConscription must be called before the page opens, because OnInitDialog uses that state to
 * choose between offering Cancel and skipping the copies.
 */
#include "commands/military/CReorganizationPage.h"

#include "commands/kit/ChoiceOpening.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/military/CommandKeypad.h"
#include "game/CRunningGame.h"
#include "game/CappedArithmetic.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "orvik_plume/CDlgItemBase.h"
#include "orvik_plume/CPropertySheet.h"

#include <algorithm>
#include <cstring>

namespace commands {

namespace {

constexpr uint32_t kPoolLine = 1858;
constexpr uint32_t kSoldierKeypadCaption = 1857;
constexpr uint32_t kPoolLeftQuestion = 249;
constexpr int32_t kPoolLeftPlacement = 32;
constexpr int32_t kDistributionKeypadPlace = 3;
constexpr uint16_t kUnitCap = 10000;
constexpr uint16_t kPopulationCap = 30000;
constexpr uint32_t kMaskTexture = 491;

}  // namespace

CReorganizationPage::CReorganizationPage(CRunningGame& game)
    : CPropertyPage(kSoldierPageKey), m_game(game), m_list(game) {
    static const orvik_plume::SDlgItemId kIds[] = {
        {"NLIST_BUSYOU_SINGLE", kSoldierListId}, {"TAB_00", 1456},         {"TAB_01", 1457},
        {"BTN_WIZ_NEXT", kSoldierNextId},        {"BTN_CANCEL", 2},        {"BTN_WIZ_BACK", kSoldierBackId},
        {"CAPTION_BASE", 3039},                  {"MSG_BOX_BASE", 3040},   {"BLACK_MASK", kSoldierMaskId},
    };
    SetDlgItemIdList(kIds, static_cast<int32_t>(std::size(kIds)));
}

CReorganizationPage::~CReorganizationPage() {
    // Confirm sets m_settled, so a pool it has already returned is not credited a second time
    // here.
    if (m_conscription != 0 && !m_settled && m_pool > 0)
        if (SCountryData* country = m_game.turn.currentCountry)
            country->population = AddWordCapped(country->population, static_cast<uint32_t>(m_pool) / 100, kPopulationCap);
}

void CReorganizationPage::DoDataExchange(orvik_plume::CDataExchange* pDX) {
    orvik_plume::DDX_NListCtrl(pDX, kSoldierListId, &m_list, kGeneralListCapacity);
}

void CReorganizationPage::StartConscription(int32_t pool, SGeneralData* acting) {
    m_pool = pool;
    m_acting = acting;
    m_conscription = 1;
}

bool CReorganizationPage::SaveCopies() {
    m_saved.clear();
    for (const CGeneralListModel::SRow& row : m_list.Model().Rows()) {
        SGeneralData* live = row.general;
        if (live == nullptr)
            continue;
        // A partial set is thrown away, so RestoreCopies cannot bring back some generals and leave
        // others changed.
        if (m_saved.size() >= m_copyLimit) {
            m_saved.clear();
            return false;
        }
        SSavedGeneral saved{live, {}};
        // The whole record is copied, so a restore also undoes any other change made to the
        // general since the page opened.
        std::memcpy(static_cast<void*>(&saved.copy), live, sizeof(SGeneralData));
        m_saved.push_back(saved);
    }
    return true;
}

void CReorganizationPage::RestoreCopies() {
    for (const SSavedGeneral& saved : m_saved)
        std::memcpy(static_cast<void*>(saved.live), &saved.copy, sizeof(SGeneralData));
}

bool CReorganizationPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog())
        return false;
    ShowDialogButton(*this, kSoldierBackId, false);
    ShowPane("BLACK_MASK", false);
    ShowDialogButton(*this, 2, m_conscription == 0);
    SetPaneText("CAPTION_TXT", GetMessageText(1774));
    SetPaneText("BTN_WIZ_NEXT_TXT", GetMessageText(1771));
    SetPaneText("BTN_CANCEL_TXT", GetMessageText(1772));
    m_list.SetColumns(kGeneralPageColumns, 0, 0);
    m_list.SetSelectionMode(false, 1, false);
    // The rows must be filled before SaveCopies, which takes its generals from the list's model.
    m_list.FillRows(m_game.turn.currentCountry, 0x01, nullptr, false);
    // In conscription the page cannot be cancelled, so no copies are needed; taking them could only make
    // the page fail to open with the raised soldiers already counted out of the population.
    if (m_conscription == 0 && !SaveCopies())
        return false;
    m_tabs.Bind(*this, m_list);
    m_tabs.Show(0);
    ShowPool();
    return true;
}

void CReorganizationPage::ShowPool() {
    char text[256];
    FormatLine(text, sizeof(text), kPoolLine, m_pool);
    SetPaneText("MSG_BOX_TXT", text);
}

void CReorganizationPage::SetUnitSoldiers(SGeneralData& general, int32_t soldiers) {
    const int32_t next = std::clamp<int32_t>(soldiers, 0, kUnitCap);
    const int32_t old = general.soldiers;
    if (next >= old) {
        // Added soldiers count as training 0 in the weighted average: 3000 men at 80 raised to
        // 4000 come to 60. Taking soldiers out leaves the training as it is.
        general.training = static_cast<uint8_t>(
            WeightedAveragePercent(general.training, static_cast<uint32_t>(old), 0, static_cast<uint32_t>(next - old)));
        m_pool -= next - old;
    } else {
        m_pool += old - next;
    }
    // A unit left with no soldiers gets training 100 whatever it had before.
    if (next == 0)
        general.training = 100;
    general.soldiers = static_cast<uint16_t>(next);
}

void CReorganizationPage::OnSelChange(int32_t id) {
    if (id != kSoldierListId)
        return;
    m_selected = m_list.GetSelectedGeneral();
    if (m_selected == nullptr)
        return;
    // The limit keeps the pool from going below zero, which SetUnitSoldiers does not check itself.
    // With 4000 soldiers and 2500 in the pool it is 6500; with 9000 in the pool it is 10000.
    const int32_t maximum = std::min<int32_t>(m_selected->soldiers + m_pool, kUnitCap);
    int32_t value = 0;
    const int32_t result = RunCommandKeypad(kSoldierKeypadCaption, m_minimum, maximum, 0, m_selected->soldiers,
                                            kDistributionKeypadPlace, value);
    // Done before the result is looked at, so the row is deselected after Cancel as well as after
    // OK.
    m_list.DeselectAll();
    if (result != orvik_plume::IDOK)
        return;
    m_lastValue = value;
    SetUnitSoldiers(*m_selected, value);
    m_list.Rewrite();
    ShowPool();
}

void CReorganizationPage::ReturnPoolToPopulation() {
    if (m_pool <= 0)
        return;
    // Population counts in hundreds of soldiers and the remainder is dropped: a pool of 2550 gives
    // back 25. The sum stops at 30000.
    if (SCountryData* country = m_game.turn.currentCountry)
        country->population = AddWordCapped(country->population, static_cast<uint32_t>(m_pool) / 100, kPopulationCap);
}

bool CReorganizationPage::Confirm() {
    // Only a pool with soldiers in it raises the question; a No returns to the page with units and
    // pool unchanged.
    if (m_pool != 0) {
        ShowPane("BLACK_MASK", true);
        SetPaneImage("BLACK_MASK", kMaskTexture);
        char text[256];
        FormatLine(text, sizeof(text), kPoolLeftQuestion, m_pool);
        const bool yes = AskYesNo(text, kPoolLeftPlacement);
        ShowPane("BLACK_MASK", false);
        if (!yes)
            return false;
    }
    MarkGameModified(m_game);
    // The pool is returned before it is cleared, and both come before the refresh so that the
    // panels show the new population.
    ReturnPoolToPopulation();
    m_pool = 0;
    m_settled = true;
    RefreshCountryPanels(m_game, m_game.turn.currentCountry);
    if (m_acting != nullptr)
        MarkGeneralActed(m_acting);
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
    return true;
}

void CReorganizationPage::OnCommand(int32_t id) {
    // The tabs see each command first; one they handle goes no further.
    if (m_tabs.OnCommand(id))
        return;
    if (id == kSoldierNextId) {
        Confirm();
        return;
    }
    if (id == orvik_plume::IDCANCEL)
        OnCancel();
}

void CReorganizationPage::OnCancel() {
    // Raised soldiers have already left the population and no copies exist to restore, so Cancel
    // is ignored here even if it arrives without its button.
    if (m_conscription != 0)
        return;
    // Soldiers waiting in the pool came out of these units, so restoring the records accounts for
    // them and the pool needs no return.
    RestoreCopies();
    m_settled = true;
    if (GetSheet() != nullptr)
        GetSheet()->EndDialog(-1);
}

}  // namespace commands
