/*
 * Shows the chosen scenario, rulers, level and watch-battles flag before a new game begins and
 * lets the player change the last two in place. Edits go straight into the caller's
 * SNewGameChoice, and the watch flag is also reported through a callback at each toggle. Every way
 * out but OK ends with IDCANCEL, so the caller reads the recorded choice to learn whether to go
 * back to the scenario, the rulers or the title.
 */
#include "app/title/CTitleConfirmDialog.h"

#include "orvik_plume/CDlgItemBase.h"

#include <algorithm>
#include <iterator>

using namespace orvik_plume;

namespace {

// Every tile grid of the program takes this many tiles.
constexpr int32_t kConfirmKingsCapacity = 1024;

// Ties the layout's pane names to the ids that GetDlgItem and OnCommand work with.
constexpr SDlgItemId kConfirmIds[] = {
    {"BTN_OK", CTitleConfirmDialog::kOkId},
    {"BTN_CANCEL", CTitleConfirmDialog::kCancelId},
    {"BTN_SCENARIO", CTitleConfirmDialog::kScenarioId},
    {"BTN_KUNSHOU", CTitleConfirmDialog::kRulersId},
    {"BTN_LEVEL", CTitleConfirmDialog::kLevelId},
    {"BTN_VIEW_WAR", CTitleConfirmDialog::kWatchId},
    {"BTN_MODE", CTitleConfirmDialog::kModeId},
    {"CGNLIST_KING", CTitleConfirmDialog::kKingsId},
};
struct SPaneLine {
    const char* pane;
    uint32_t line;
};
constexpr SPaneLine kTexts[] = {
    {"BTN_SCENARIO_TXT", 1965}, {"BTN_KUNSHOU_TXT", 1966}, {"BTN_LEVEL_TXT", 1967}, {"BTN_VIEW_WAR_TXT", 1968},
    {"BTN_OK_TXT", 1771},       {"BTN_CANCEL_TXT", 1772},  {"MSG_BOX_TXT", 1958},
};
// Hidden while the back-to-title question is asked.
constexpr int32_t kCancelGroupItems[] = {CTitleConfirmDialog::kOkId, CTitleConfirmDialog::kCancelId,
                                         CTitleConfirmDialog::kLevelId, CTitleConfirmDialog::kWatchId};
// The labels and bases that go with the hidden buttons; without them, empty frames and texts would
// stay behind the question.
constexpr const char* kCancelGroupPanes[] = {"LABEL_BASE_000", "LABEL_TXT_BASE_000", "LABEL_TXT_000",
                                             "LABEL_BASE_001", "LABEL_TXT_BASE_001", "LABEL_TXT_001",
                                             "MSG_BOX_BASE"};

}  // namespace

CTitleConfirmDialog::CTitleConfirmDialog(SNewGameChoice& choice, Ask ask, SetWatch setWatch)
    : CDialog(kDialogKey, nullptr, 0), m_game(choice), m_ask(std::move(ask)), m_setWatch(std::move(setWatch)) {
    SetDlgItemIdList(kConfirmIds, static_cast<int32_t>(std::size(kConfirmIds)));
}

bool CTitleConfirmDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    // The mode button and the three panes numbered 002 are not used by this dialog, so they are
    // hidden together.
    if (CDlgItemBase* mode = GetDlgItem(kModeId))
        mode->ShowWindow(false, false);
    for (const char* pane : {"LABEL_BASE_002", "LABEL_TXT_BASE_002", "LABEL_TXT_002"})
        ShowPane(pane, false);
    for (const SPaneLine& text : kTexts)
        SetPaneText(text.pane, Host().GetMessageText(static_cast<int32_t>(text.line)).c_str());
    SetPaneImage("MSG_BOX_BASE", 0);
    SetPaneText("SELECT_NUM_TXT", "");
    SetPaneText("LABEL_TXT_003", m_game.scenarioName.c_str());
    FillKings();
    ShowLevelAndWatch();
    return true;
}

void CTitleConfirmDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_CGNListCtrl(pDX, kKingsId, &m_kings, kConfirmKingsCapacity);
}

// Builds the list anew with the name as its only column. The names and generals are parallel
// arrays, and the shorter one sets the count: three names with two generals give two rows.
void CTitleConfirmDialog::FillKings() {
    constexpr int32_t kinds[] = {CInitGeneralCGListCtrl::KIND_NAME};
    m_kings.SetColumns(kinds, static_cast<int32_t>(std::size(kinds)));
    m_kings.DeleteAllRulers();
    const size_t count = std::min(m_game.rulerNames.size(), m_game.rulerGenerals.size());
    for (size_t i = 0; i < count; ++i)
        m_kings.AddRuler({static_cast<int32_t>(i), m_game.rulerGenerals[i], m_game.rulerNames[i]});
    m_kings.SortInitialOrder();
}

// A level outside 1 to 3 is shown as 1, but the stored value is not corrected. Level 3 shows the
// line kFirstLevelLine + 2, so the three level texts must stand in sequence in the message table.
void CTitleConfirmDialog::ShowLevelAndWatch() {
    const int32_t level = m_game.level >= 1 && m_game.level <= 3 ? m_game.level : 1;
    SetPaneText("LABEL_TXT_000", Host().GetMessageText(static_cast<int32_t>(kFirstLevelLine + level - 1)).c_str());
    SetPaneText("LABEL_TXT_001", Host().GetMessageText(m_game.watchBattles ? kWatchLine : kNoWatchLine).c_str());
}

void CTitleConfirmDialog::ShowCancelGroup(bool show) {
    // Items missing from the layout are passed over.
    for (int32_t id : kCancelGroupItems)
        if (CDlgItemBase* item = GetDlgItem(id))
            item->ShowWindow(show, false);
    for (const char* pane : kCancelGroupPanes)
        ShowPane(pane, show);
}

void CTitleConfirmDialog::OnCommand(int32_t id) {
    switch (id) {
    case kLevelId:
        // Changes only the choice; CProgramTitleHost::RunConfirm stores the level once the dialog
        // has ended.
        m_game.level = NextLevel(m_game.level);
        ShowLevelAndWatch();
        break;
    case kWatchId:
        m_game.watchBattles = !m_game.watchBattles;
        // Reported at once, so a toggle holds even when the dialog is then cancelled.
        if (m_setWatch)
            m_setWatch(m_game.watchBattles);
        ShowLevelAndWatch();
        break;
    case kScenarioId:
    case kRulersId:
        // Recorded before the dialog ends, as IDCANCEL alone does not say which selection to go
        // back to.
        m_choice = id == kScenarioId ? CHOICE_SCENARIO : CHOICE_RULERS;
        EndDialog(IDCANCEL);
        StopRunning(IDCANCEL);
        break;
    case kCancelId:
        // The group makes room for the question and comes back whatever the answer. Without a
        // question callback the button has no lasting effect.
        ShowCancelGroup(false);
        if (m_ask && m_ask(kBackToTitleLine, kBackToTitlePlacement)) {
            m_choice = CHOICE_TITLE;
            EndDialog(IDCANCEL);
            StopRunning(IDCANCEL);
        }
        ShowCancelGroup(true);
        break;
    case kOkId: EndDialog(orvik_plume::IDOK); break;
    default: break;
    }
}
