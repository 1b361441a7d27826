/*
 * Leads the player through the choices of a march and shows them in the battle summary panel. Each
 * page feeds on the ones before it: the chosen state sets how many generals may go, the chosen
 * generals fill the commander list, and their soldiers give the rice suggestion. The pages are
 * members of one wizard and hold references to it or to each other, so the order of the wizard's
 * members matters. The commander can come from the commander page or be settled by the general
 * page, and both ways end in the same two fields. The choices stay in the pages, to be read
 * through the wizard.
 */
#include "commands/war/CWarfareWizard.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "util/MessageTable.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandText.h"
#include "commands/lists/WarTarget.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/InfluencePalette.h"
#include "orvik_plume/DialogIds.h"
#include "util/NumberedStateName.h"

#include <algorithm>
#include <cstdio>

namespace commands {

namespace {

constexpr uint32_t kWarCountryLine = 1789;
constexpr uint32_t kWarGeneralsLine = 1790;
constexpr uint32_t kWarCommanderLine = 1791;
constexpr uint32_t kSummaryTitleLine = 1792;
constexpr uint32_t kUnknownLine = 1763;
constexpr uint32_t kGoldLine = 1794;
constexpr uint32_t kRiceLine = 1795;
constexpr uint32_t kGoldCaptionLine = 1776;
constexpr uint32_t kRiceCaptionLine = 1777;
constexpr int32_t kWarTargetMode = 10;
constexpr int32_t kWarKeypadPlace = 2;
constexpr int32_t kSummaryRows = 5;

CCountryPage::SSpec WarCountrySpec(const SWarfareWizardHooks& hooks, CRunningGame& game) {
    CCountryPage::SSpec spec;
    spec.messageLine = kWarCountryLine;
    spec.mode = kWarTargetMode;
    // The callback is stored in the spec, so it captures the screen pointer itself and not the
    // hooks reference. Without screens it stays empty.
    if (CScreenManager* screens = hooks.screens)
        spec.selectOnMap = [screens, &game](const SCountryData* c) { screens->SelectRulerOnMap(game.IndexOf(c)); };
    return spec;
}

CMultiGeneralPage::SSpec WarGeneralSpec() {
    CMultiGeneralPage::SSpec spec;
    spec.messageLine = kWarGeneralsLine;
    spec.filter = 0x61;
    // A starting limit only: the general page's OnInitDialog calls SetMaximum with the target's
    // room before the base page opens.
    spec.maximum = 5;
    return spec;
}

CGeneralPage::SSpec WarCommanderSpec() {
    CGeneralPage::SSpec spec;
    spec.messageLine = kWarCommanderLine;
    return spec;
}

// Builds the spec of either amount page. Both start at 0 and accept 0; they differ in their lines,
// in the stock that limits them, and in the OK action, where gold moves on to the next page and
// rice finishes the sheet.
CAmountPage::SSpec WarAmountSpec(CRunningGame& game, const SWarfareWizardHooks& hooks, bool rice) {
    CAmountPage::SSpec spec;
    spec.messageLine = rice ? kRiceLine : kGoldLine;
    spec.amount = 0;
    spec.minimum = 0;
    spec.keypadCaptionLine = rice ? kRiceCaptionLine : kGoldCaptionLine;
    spec.keypadPlace = kWarKeypadPlace;
    spec.ok = rice ? CAmountPage::EOkAction::Finish : CAmountPage::EOkAction::Next;
    // The stock at hand when the page opens.
    spec.limitMaximum = [&game, rice](int32_t) {
        // The country is looked up on each call, not captured. No current country gives 0, and a
        // negative stock does too: gold of -20 becomes max(-20, 0) = 0.
        const SCountryData* home = game.turn.currentCountry;
        return home == nullptr ? 0 : std::max(rice ? home->rice : home->gold, 0);
    };
    // Only the gold page swaps the country panels for the summary; the rice page keeps it.
    if (!rice && hooks.screens != nullptr) {
        CScreenManager* screens = hooks.screens;
        spec.onSetActive = [screens] {
            screens->ShowLayout(LAYOUT_MAININFO_BATTLE, true, false);
            screens->ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
            screens->ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
        };
    }
    spec.runKeypad = hooks.runKeypad;
    return spec;
}

}  // namespace

// Rounds down to a multiple of 30 with a floor of 30: 1000 soldiers give 1000 / 30 = 33 and so
// 990, while 0 or 29 soldiers still give 30.
int32_t SuggestedWarRice(int32_t soldiers) { return std::max(1, soldiers / 30) * 30; }

// ---- the general page ----

CWarfareGeneralPage::CWarfareGeneralPage(CRunningGame& game, const CCountryPage& countryPage)
    : CMultiGeneralPage(game, WarGeneralSpec()), m_game(game), m_countryPage(countryPage) {}

// Depends on the country page's choice, so it must run after a target was picked. Both results are
// kept for the whole sheet: OnWizardNext checks the count against m_maximum and uses m_joining to
// decide who commands.
bool CWarfareGeneralPage::OnInitDialog() {
    // The room is read from the target's carried-over battle without loading it: nothing of the game changes
    // before the player says yes to the march.
    const SCountryData* target = m_countryPage.GetChosen();
    m_maximum = ReinforcementRoomFor(m_game, m_game.turn.currentCountry, target);
    m_joining = target != nullptr && IsCountryUnderAttack(target);
    // Set before the base page initialises, so that it opens with the target's own limit.
    SetMaximum(m_maximum);
    return CMultiGeneralPage::OnInitDialog();
}

// Looks up each chosen position among the list's rows by the row's index, not by its place on
// screen. A position without a matching row is left out, so the result can be shorter than
// GetPositions(); callers that pair the two by place must compare the sizes first, as OnWizardNext
// does.
std::vector<SGeneralData*> CWarfareGeneralPage::ChosenGenerals() const {
    std::vector<SGeneralData*> generals;
    const auto& rows = const_cast<CWarfareGeneralPage*>(this)->List().Model().Rows();
    for (uint16_t position : GetPositions())
        for (const auto& row : rows)
            if (row.index == position) {
                generals.push_back(row.general);
                break;
            }
    return generals;
}

// Next is handled here because OnWizardNext may end the sheet through its cancel path. The sheet
// is therefore asked whether it is still running before GoNext, and kStay moves nothing.
void CWarfareGeneralPage::OnCommand(int32_t id) {
    if (id != orvik_plume::ID_WIZNEXT) {
        CMultiGeneralPage::OnCommand(id);
        return;
    }
    orvik_plume::CPropertySheet* sheet = GetSheet();
    const int32_t target = OnWizardNext();
    if (sheet != nullptr && sheet->IsRunning() && target != kStay)
        sheet->GoNext(target);
}

// Checks the choice, adds up the soldiers and picks the following page. A bad state does not keep
// the player on the page: it ends the whole sheet with -1. That covers no target, a target already
// marked as fought over, no generals, more than the room allows, or a position without a row.
int32_t CWarfareGeneralPage::OnWizardNext() {
    orvik_plume::CPropertySheet* sheet = GetSheet();
    auto cancel = [sheet] {
        if (sheet != nullptr)
            sheet->EndDialog(-1);
        return kStay;
    };
    // Cleared first, so that a result from an earlier pass does not survive a cancel or a turn to
    // the commander page.
    m_skippedCommander = nullptr;
    const SCountryData* target = m_countryPage.GetChosen();
    if (target == nullptr || (target->trade & COUNTRY_TRADE_BATTLE_FOUGHT) != 0)
        return cancel();
    const int32_t next = CMultiGeneralPage::OnWizardNext();
    const std::vector<SGeneralData*> chosen = ChosenGenerals();
    m_soldiers = 0;
    for (const SGeneralData* g : chosen)
        m_soldiers += g->soldiers;
    const int32_t count = static_cast<int32_t>(GetPositions().size());
    if (next == kStay || count == 0 || count > m_maximum || chosen.size() != GetPositions().size())
        return cancel();
    // Position 0 is taken as the governor. Reading front() relies on the test above, which has
    // already turned away an empty choice.
    const bool governorMarches = GetPositions().front() == 0;
    if (!m_joining && !governorMarches && count > 1)
        return kAdjacent;
    // The commander is settled without asking: the governor when he marches in a new attack, else the
    // general last in candidate order.
    auto* wizard = static_cast<CWarfareWizard*>(sheet);
    m_skippedCommander = (m_joining || count == 1) ? chosen.back() : chosen.front();
    if (wizard != nullptr)
        wizard->CommanderPage().SetCommander(0, m_skippedCommander);
    return static_cast<int32_t>(CAmountPage::kPageKey);
}

// ---- the commander page ----

CWarfareGovernorPage::CWarfareGovernorPage(CRunningGame& game, const CWarfareGeneralPage& generals)
    : CGeneralPage(game, WarCommanderSpec(), kPageKey), m_game(game), m_generals(generals) {}

// Rebuilds the list each time the page is shown. Every row keeps its position from the general
// page, which OnSelChange needs later; indexing GetPositions() with i is valid because
// OnWizardNext lets only equally long lists through.
bool CWarfareGovernorPage::OnSetActive() {
    CGeneralListCtrl& list = List();
    list.Model().Clear();
    const std::vector<SGeneralData*> chosen = m_generals.ChosenGenerals();
    for (size_t i = 0; i < chosen.size(); ++i)
        list.Model().AddRow(chosen[i], false, m_generals.GetPositions()[i]);
    list.Rewrite();
    return true;
}

void CWarfareGovernorPage::OnSelChange(int32_t id) {
    if (id != kListId)
        return;
    SGeneralData* general = List().GetSelectedGeneral();
    if (general == nullptr)
        return;
    m_commander = general;
    // The index to store is the commander's place among the marching generals, not his candidate
    // position: with positions 2, 5 and 7, picking the general at 5 stores 1. SendArmyToBattle
    // uses that place in the marching array.
    const std::vector<uint16_t>& positions = m_generals.GetPositions();
    for (int32_t row = 0; row < List().GetItemCount(); ++row) {
        const CGeneralListModel::SRow* data = List().GetRowData(row);
        if (data == nullptr || data->general != general)
            continue;
        const auto found = std::find(positions.begin(), positions.end(), static_cast<uint16_t>(data->index));
        if (found != positions.end())
            m_commanderIndex = static_cast<int32_t>(found - positions.begin());
        break;
    }
    if (GetSheet() != nullptr)
        GetSheet()->GoNext(0);
}

// ---- the amount pages ----

CWarfareAmountPage::CWarfareAmountPage(CWarfareWizard& wizard, bool rice)
    : CAmountPage(WarAmountSpec(wizard.Game(), wizard.Hooks(), rice), rice ? kSecondPageKey : kPageKey),
      m_wizard(wizard), m_rice(rice) {}

bool CWarfareAmountPage::OnInitDialog() {
    if (!CAmountPage::OnInitDialog())
        return false;
    // The suggestion appears in the prompt only; the amount itself still starts at 0.
    if (m_rice) {
        char text[256];
        FormatLine(text, sizeof(text), kRiceLine, SuggestedWarRice(m_wizard.Soldiers()));
        SetPaneText("MSG_BOX_TXT", text);
    }
    m_wizard.FillSummary();
    return true;
}

// ---- the sheet ----

CWarfareWizard::CWarfareWizard(CRunningGame& game, SWarfareWizardHooks hooks)
    : CPropertySheet(LAYOUT_MOVE_SHEET, 0), m_game(game), m_hooks(std::move(hooks)),
      m_country(game, WarCountrySpec(m_hooks, game)), m_generals(game, m_country), m_commander(game, m_generals),
      m_gold(*this, false), m_rice(*this, true) {
    EnableButtonTexts();
    // The pages take their data from m_game and m_hooks while they are being constructed, so both
    // must stay declared before the pages in the class. The order of adding makes the commander
    // page the neighbour that kAdjacent leads to from the general page.
    AddPage(&m_country);
    AddPage(&m_generals);
    AddPage(&m_commander);
    AddPage(&m_gold);
    AddPage(&m_rice);
}

// Writes the whole panel anew on each call and does nothing without screens, a current country or
// a target. Both amount pages call it as they open, when the generals and the commander are
// settled.
void CWarfareWizard::FillSummary() {
    CScreenManager* screens = m_hooks.screens;
    const SCountryData* home = m_game.turn.currentCountry;
    const SCountryData* target = Target();
    if (screens == nullptr || home == nullptr || target == nullptr)
        return;
    constexpr int32_t slot = LAYOUT_MAININFO_BATTLE;
    char text[64];
    // Indexes count from 0 and the shown numbers from 1, so the state with index 0 appears as 1.
    std::snprintf(text, sizeof(text), "%d", m_game.IndexOf(home) + 1);
    screens->SetPaneText(slot, "TITLE_TXT_000", text);
    screens->SetPaneText(slot, "TITLE_TXT_001", PlainName(home->name).c_str());
    screens->SetPaneText(slot, "SUB_TITLE_TXT", GetMessageText(kSummaryTitleLine));
    uint32_t colour = 0;
    const int32_t palette = InfluencePaletteIndex(m_game, home->owner);
    if (palette >= 0 && screens->GetRulerColour(0, palette, &colour))
        screens->SetPaneColour(slot, screens->FindPane(slot, "ICON_FLAG"), colour);
    const uint8_t targetNumber = m_game.IndexOf(target);
    screens->SetPaneText(slot, "CAPTION_TXT_06", NumberedStateName(targetNumber + 1, PlainName(target->name).c_str()).c_str());
    const SInfluenceData* owner = m_game.OwnerOf(target);
    screens->SetPaneText(slot, "CAPTION_TXT_07", PlainRulerName(owner).c_str());
    const bool known = IsCountryKnown(m_game, targetNumber);
    // Soldiers, gold and rice go to panes CAPTION_TXT_08, 09 and 10 in this order. For a state the
    // player does not know, each pane shows the unknown line instead of the value.
    const int64_t values[] = {static_cast<int64_t>(SumCountrySoldiers(target)), target->gold, target->rice};
    for (int i = 0; i < 3; ++i) {
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(values[i]));
        char pane[24];
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%02d", 8 + i);
        screens->SetPaneText(slot, pane, known ? text : GetMessageText(kUnknownLine));
    }
    // Empties all five rows first, since fewer generals than in an earlier fill would leave old
    // names standing. Row 1 has its name in CAPTION_TXT_01 and its soldiers in CAPTION_TXT_001.
    for (int row = 1; row <= kSummaryRows; ++row) {
        char pane[24];
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%02d", row);
        screens->SetPaneText(slot, pane, "");
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%03d", row);
        screens->SetPaneText(slot, pane, "");
    }
    const SGeneralData* commander = Commander();
    int row = 1;
    auto put = [&](const SGeneralData* g) {
        char pane[24];
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%02d", row);
        screens->SetPaneText(slot, pane, PlainName(g->name).c_str());
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(g->soldiers));
        std::snprintf(pane, sizeof(pane), "CAPTION_TXT_%03d", row);
        screens->SetPaneText(slot, pane, text);
    };
    if (commander != nullptr)
        put(commander);
    for (const SGeneralData* g : m_generals.ChosenGenerals()) {
        if (g == commander)
            continue;
        // Row 1 stays the commander's, so the others start from row 2. The limit of five rows also
        // keeps names out of CAPTION_TXT_06, which holds the target's name.
        row = std::min({std::max(Maximum(), 1), row + 1, kSummaryRows});
        put(g);
    }
}

}  // namespace commands
