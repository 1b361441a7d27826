/*
 * Runs a wandering ruler's turn on the map. RunTurn opens the command phase and pumps frames until
 * the turn is no longer open, while OnFrame polls the menu and passes a choice to RunCommand or,
 * for the info and system groups, to RunSubMenu. Handlers hide the panels in their way, ask or
 * show something, put the panels back, and call EndTurn when the choice uses up the turn.
 * Questions and the choice of destination go through hooks when these are set, so a turn can be
 * played without dialogs. Country info reopens its sub-menu through a pending slot that a later
 * frame picks up.
 */
#include "commands/wander/CWanderView.h"

#include "app/program/CMainFrame.h"
#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "util/MessageTable.h"
#include "commands/basic/BasicCommands.h"
#include "commands/basic/CComputerKingDialog.h"
#include "commands/basic/ExitWithDelegation.h"
#include "commands/info/CGeneralInfoWizard.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/saves/LoadFromTurn.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "commands/view/CommandIds.h"
#include "commands/wander/CWanderMoveWizard.h"
#include "game/Calendar.h"
#include "game/CRunningGame.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"

#include <cstdio>

namespace commands {

namespace {

constexpr uint8_t kWanderDimmedAlpha = 216;
constexpr uint32_t kWanderTurnLine = 411;
constexpr uint32_t kWanderStatusLine = 1481;
constexpr uint32_t kUnownedStatusLine = 88;
constexpr uint32_t kWanderWaitLine = 1491;
constexpr int32_t kWanderWaitPlacement = 1;
constexpr uint32_t kWanderMoveLine = 68;
constexpr int32_t kWanderMovePlacement = 4;
constexpr uint32_t kBannerQuestionLine = 1489;
constexpr int32_t kBannerPlacement = 5;
constexpr uint32_t kBannerRaisedLine = 40;
constexpr uint32_t kBannerOwnedCode = 3042;
constexpr uint32_t kWanderInfoHelpLine = 1815;
constexpr uint32_t kWanderSubMenuHelpLine = 1919;
constexpr int32_t kWanderExitPlacement = 9;
constexpr int32_t kWanderHandOverPlacement = 7;
constexpr int32_t kWanderInfoSubMenu = 67;
constexpr int32_t kWanderSystemSubMenu = 58;
// OnCountryInfo's answer to RunSubMenu that the info sub-menu should open again.
constexpr int32_t kReopenInfo = 12323;
constexpr int kSeWanderTurn = 25;

// These two lists name the panes ShowWanderPanels fills. A pane added there belongs here too, or
// ClearInfoPanels leaves its old text standing.
const char* const kRulerPanes[] = {"BG_HEI_TXT", "BG_BUSHOU_TXT", "BG_KOMI_TXT", "BG_KIN_TXT",
                                   "RUBI_TXT",   "NAME_TXT",      "STATUS_TXT"};
const char* const kCityPanes[] = {"BG_KUN_RUBI_TXT", "BG_KUN_NAME_TXT", "BG_TAISHU_RUBI_TXT", "BG_TAISHU_NAME_TXT",
                                  "BG_STATUS_TXT",   "BG_KUNI_TXT",     "BG_KUNI_NO_TXT"};

// The size is that of the source field, so callers pass sizeof of the array itself; sizeof of a
// pointer would give the wrong length.
std::string PlainText(const char* text, size_t size) {
    char out[48];
    CopyNameAsPlainText(out, sizeof(out), text, size);
    return out;
}

}  // namespace

// Gives null when there is no application or frame, and also when the current view is of another
// class, as the dynamic_cast then fails.
CWanderView* CurrentWanderView() {
    COrvikApp* app = GetApp();
    CMainFrame* frame = app != nullptr ? app->GetFrame() : nullptr;
    return frame != nullptr ? dynamic_cast<CWanderView*>(frame->GetCurrentView()) : nullptr;
}

CWanderView::CWanderView(CRunningGame& game, CScreenManager& screens, SWanderHooks hooks)
    : COrvikViewBase(game, screens), m_hooks(std::move(hooks)) {
    // Handed over as a query, not a value, because a game can pass to computer play while the view
    // lives.
    m_menu.SetAllComputerQuery([this] { return IsAllComputerGame(m_game); });
}

CWanderView::~CWanderView() { m_menu.CloseImmediately(); }

// The base class runs first because it shows the ordinary country panel, which this override then
// hides in favour of the wanderer's own two. The layout changes sit between BeginUpdate and
// EndUpdate, and the menu is opened or closed after them.
void CWanderView::OnActivateView(bool activate) {
    COrvikViewBase::OnActivateView(activate);
    m_game.Presenter().StopSe(-1, 100);
    m_screens.BeginUpdate();
    if (activate)
        ClearInfoPanels();
    // Hidden on activation and deactivation alike, whereas the wander panels and message line
    // below follow the activate flag.
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_CITY_02, LAYOUT_MAINCOMMAND_NEW})
        m_screens.ShowLayout(slot, false, false);
    for (int32_t slot : {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_CITY_INFO, LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, activate, false);
    // The clouds stay off until OnAfterEnterView turns them on.
    m_screens.EnableMapClouds(false);
    if (activate) {
        m_screens.SetLayoutAlpha(LAYOUT_MAINMAP, 255);
        m_screens.ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
    }
    m_screens.EndUpdate();
    if (activate)
        m_menu.Open();
    else
        m_menu.CloseImmediately();
}

void CWanderView::OnAfterEnterView() {
    m_screens.BeginUpdate();
    m_game.mapViewShown = true;
    // The answer is dropped, since the owned countries are repainted here whatever it says.
    TakeRepaintAllStates();
    m_game.Presenter().RepaintOwnedCountries();
    ShowGameDate(m_game);
    m_screens.EnableMapClouds(true);
    m_screens.EndUpdate();
}

void CWanderView::RunTurn() {
    // The phase is closed on every way out, the unwinding of a load or a return to the title included.
    struct SPhase {
        CWanderView& view;
        // The menu poll and the load and save entries of the sub-menus read this flag.
        explicit SPhase(CWanderView& v) : view(v) { view.m_game.commandPhase = true; }
        ~SPhase() {
            // Opens the turn for the next run. RunTurn does not set the flag on entry, so without
            // this the loop of a following turn would end before its first frame.
            view.m_turnOpen = true;
            view.m_game.commandPhase = false;
        }
    } phase(*this);
    UpdateWanderPanels();
    ShowTurnMessage();
    m_game.Presenter().PlaySe(kSeWanderTurn);
    while (m_turnOpen)
        m_game.Pump().PumpFrame();
    // Reached when the loop ends by itself. An exception from the pump skips it, though the phase
    // is still closed by the destructor.
    m_game.Presenter().ShowMessageLine("", false);
}

// Also used after a move or a look at the generals, to bring the panels and the map selection back
// to the wanderer's location.
void CWanderView::UpdateWanderPanels() {
    const SWanderSummary summary = BuildWanderSummary(m_game);
    if (summary.location != nullptr)
        ShowCountryCaption(m_game, summary.location);
    ShowWanderPanels(summary);
}

void CWanderView::ShowTurnMessage() {
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    if (influence == nullptr || influence->ruler == nullptr)
        return;
    const std::string ruler = PlainText(influence->ruler->name, sizeof(influence->ruler->name));
    char text[256];
    FormatLine(text, sizeof(text), kWanderTurnLine, ruler.c_str());
    m_game.Presenter().ShowMessageLine(text, true);
}

// Leaves both panels as they were when there is no location, influence or ruler. Otherwise it
// fills the ruler's panel, then the panel of the country he is in, and selects that country on the
// map.
void CWanderView::ShowWanderPanels(const SWanderSummary& summary) {
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    SCountryData* country = summary.location;
    if (country == nullptr || influence == nullptr || influence->ruler == nullptr)
        return;
    const SGeneralData* ruler = influence->ruler;
    constexpr int32_t rulerSlot = LAYOUT_WANDER_BUSHOU_INFO;
    constexpr int32_t citySlot = LAYOUT_WANDER_CITY_INFO;
    char text[64];
    ShowPanelFace(m_screens, rulerSlot, "ICON_FACE", m_game.IndexOf(ruler), ruler->faceId);
    std::snprintf(text, sizeof(text), "%u", summary.soldiers);
    m_screens.SetPaneText(rulerSlot, "BG_HEI_TXT", text);
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(summary.generals));
    m_screens.SetPaneText(rulerSlot, "BG_BUSHOU_TXT", text);
    std::snprintf(text, sizeof(text), "%u", influence->influenceDword);
    m_screens.SetPaneText(rulerSlot, "BG_KOMI_TXT", text);
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(influence->influenceWord2));
    m_screens.SetPaneText(rulerSlot, "BG_KIN_TXT", text);
    m_screens.SetPaneText(rulerSlot, "RUBI_TXT", PlainText(ruler->reading, sizeof(ruler->reading)).c_str());
    m_screens.SetPaneText(rulerSlot, "NAME_TXT", PlainText(ruler->name, sizeof(ruler->name)).c_str());
    m_screens.SetPaneText(rulerSlot, "STATUS_TXT", GetMessageText(kWanderStatusLine));
    const SInfluenceData* owner = m_game.Influence(country->owner);
    const SGeneralData* governor = country->governor;
    // A country lacking an owner record or a governor is shown like an unowned one, with dashes
    // for both names. An owner without a ruler still takes the other branch and gets empty lord
    // texts.
    if (IsCountryUnowned(country) || owner == nullptr || governor == nullptr) {
        ShowPanelNoFace(m_screens, citySlot, "ICON_FACE");
        m_screens.SetPaneText(citySlot, "BG_KUN_RUBI_TXT", "");
        m_screens.SetPaneText(citySlot, "BG_KUN_NAME_TXT", "---");
        m_screens.SetPaneText(citySlot, "BG_TAISHU_RUBI_TXT", "");
        m_screens.SetPaneText(citySlot, "BG_TAISHU_NAME_TXT", "---");
        m_screens.SetPaneText(citySlot, "BG_STATUS_TXT", GetMessageText(kUnownedStatusLine));
    } else {
        ShowPanelFace(m_screens, citySlot, "ICON_FACE", m_game.IndexOf(governor), governor->faceId);
        const SGeneralData* lord = owner->ruler;
        // PlainText returns a temporary that lives until the end of this statement, so the pointer
        // is good for the call and no longer.
        m_screens.SetPaneText(citySlot, "BG_KUN_RUBI_TXT",
                              lord != nullptr ? PlainText(lord->reading, sizeof(lord->reading)).c_str() : "");
        m_screens.SetPaneText(citySlot, "BG_KUN_NAME_TXT",
                              lord != nullptr ? PlainText(lord->name, sizeof(lord->name)).c_str() : "");
        m_screens.SetPaneText(citySlot, "BG_TAISHU_RUBI_TXT",
                              PlainText(governor->reading, sizeof(governor->reading)).c_str());
        m_screens.SetPaneText(citySlot, "BG_TAISHU_NAME_TXT", PlainText(governor->name, sizeof(governor->name)).c_str());
        m_screens.SetPaneText(citySlot, "BG_STATUS_TXT", "");
    }
    m_screens.SetPaneText(citySlot, "BG_KUNI_TXT", PlainText(country->name, sizeof(country->name)).c_str());
    // Country numbers count from one and are padded to two places: index 4 gives " 5" and index 11
    // gives "12".
    std::snprintf(text, sizeof(text), "%2d", m_game.IndexOf(country) + 1);
    m_screens.SetPaneText(citySlot, "BG_KUNI_NO_TXT", text);
    m_screens.SelectRulerOnMap(m_game.IndexOf(country));
}

void CWanderView::ClearInfoPanels() {
    COrvikViewBase::ClearInfoPanels();
    ShowPanelNoFace(m_screens, LAYOUT_WANDER_BUSHOU_INFO, "ICON_FACE");
    ShowPanelNoFace(m_screens, LAYOUT_WANDER_CITY_INFO, "ICON_FACE");
    for (const char* pane : kRulerPanes)
        m_screens.SetPaneText(LAYOUT_WANDER_BUSHOU_INFO, pane, "");
    for (const char* pane : kCityPanes)
        m_screens.SetPaneText(LAYOUT_WANDER_CITY_INFO, pane, "");
}

// The hook receives the line number, the dialog the text looked up from it.
bool CWanderView::Ask(uint32_t line, int32_t placement) {
    if (m_hooks.ask)
        return m_hooks.ask(line, placement);
    return AskYesNo(GetMessageText(line), placement);
}

SCountryData* CWanderView::ChooseDestination() {
    if (m_hooks.chooseDestination)
        return m_hooks.chooseDestination();
    CWanderMoveWizard wizard(m_game, &m_screens);
    const int32_t result = wizard.DoModal();
    // Any result but a finish counts as no destination, even if a row had been chosen.
    return result == orvik_plume::ID_WIZFINISH ? wizard.Destination() : nullptr;
}

// Handles at most one choice a frame. A frame that does not get the guard returns at once, so no
// second command starts while one is being dispatched.
void CWanderView::OnFrame() {
    CMenuDispatcher::CGuard guard(m_dispatch);
    if (!guard)
        return;
    // A pending sub-menu takes the place of the poll. The 0 merely gets past the test for a
    // negative result and never reaches RunCommand, since the pending branch below returns first.
    const int32_t chosen = m_dispatch.HasPendingSubMenu() ? 0 : m_menu.Poll(m_game.commandPhase);
    // The lock that RunSubMenu sets is released after the poll, so the first poll following a
    // sub-menu still sees the menu locked.
    if (m_menu.IsMenuLocked())
        m_menu.SetMenuLocked(false);
    // A negative result means nothing was chosen, and the base view then does its ordinary frame
    // work.
    if (chosen < 0) {
        CBaseView::OnFrame();
        return;
    }
    m_menu.HideTip();
    // In an all-computer game the menu is brought up dimmed for the command; RestoreMenu hides it
    // again after a sub-menu.
    if (IsAllComputerGame(m_game)) {
        m_menu.ShowMenu(true);
        m_menu.SetAlpha(kWanderDimmedAlpha);
    }
    if (m_dispatch.HasPendingSubMenu()) {
        const int32_t slot = m_dispatch.TakePendingSubMenu();
        if (slot == kWanderInfoSubMenu) {
            // RunCommand normally locks the button and shows a help line before a sub-menu. The
            // pending way bypasses it, so both are done here, with the info group's own line.
            m_menu.LockButton(ID_MENU_WANDER_INFO);
            m_game.Presenter().ShowMessageLine(GetMessageText(kWanderInfoHelpLine), true);
        }
        RunSubMenu(slot);
        return;
    }
    RunCommand(chosen);
}

void CWanderView::RunCommand(int32_t id) {
    switch (id) {
    case ID_CMD_SETTINGS:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        // The leading :: names the id at global scope, so a constant of the same name inside
        // commands cannot be picked up instead.
        ExecuteCommand(::ID_CMD_SETTINGS, 0);
        return;
    case ID_CMD_WANDER_WAIT:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        OnWait();
        return;
    case ID_CMD_WANDER_MOVE:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        OnMove();
        return;
    // Plays no opening sound here, because the handler may refuse; it plays the sound itself once
    // the check has passed.
    case ID_CMD_RAISE_BANNER: OnRaiseBanner(); return;
    case ID_MENU_WANDER_INFO:
    case ID_MENU_WANDER_SYSTEM:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        m_menu.LockButton(id);
        m_game.Presenter().ShowMessageLine(GetMessageText(kWanderSubMenuHelpLine), true);
        RunSubMenu(id == ID_MENU_WANDER_INFO ? kWanderInfoSubMenu : kWanderSystemSubMenu);
        return;
    default: return;
    }
}

void CWanderView::RestoreMenu() {
    if (IsAllComputerGame(m_game))
        m_menu.ShowMenu(false);
    else
        m_menu.SetAlpha(255);
}

// Dims and locks the main menu, runs the sub-menu and carries out its choice. Each way out
// restores the menu except a successful load.
void CWanderView::RunSubMenu(int32_t slot) {
    m_menu.SetMenuLocked(true);
    m_menu.SetAlpha(kWanderDimmedAlpha);
    int32_t result = kResultCancel;
    {
        // Loading needs the command phase. Saving is also let through outside it in an
        // all-computer game, because the same id then toggles fast mode instead of saving.
        CDlgMainSubCommand subMenu(slot, [this](int32_t id) {
            if (id == ID_CMD_LOAD_GAME)
                return m_game.commandPhase;
            if (id == ID_CMD_SAVE)
                return m_game.commandPhase || IsAllComputerGame(m_game);
            return true;
        });
        // The block ends here so that the sub-menu is destroyed before the chosen command opens a
        // dialog of its own.
        result = subMenu.DoModal();
    }
    // A cancel also undoes what OnCountryInfo left on the screen: its country panel goes, and the
    // two wander panels and the turn message come back.
    if (result == kResultCancel || result < 0) {
        RestoreMenu();
        m_screens.ShowLayout(LAYOUT_MAININFO_CITY_01, false, false);
        m_screens.ShowLayout(LAYOUT_WANDER_BUSHOU_INFO, true, false);
        m_screens.ShowLayout(LAYOUT_WANDER_CITY_INFO, true, false);
        ShowTurnMessage();
        return;
    }
    m_game.Presenter().PlaySe(kSeCommandOpen);
    switch (result) {
    case ID_CMD_SAVE:
        if (IsAllComputerGame(m_game))
            ToggleFastMode();
        else
            ExecuteCommand(::ID_CMD_SAVE, 0);
        break;
    case ID_CMD_WANDER_COUNTRY_INFO:
        // The sub-menu is left pending for a later OnFrame instead of being run from here, so
        // repeated looks at the country do not nest one call inside another.
        if (OnCountryInfo() == kReopenInfo)
            m_dispatch.SetPendingSubMenu(kWanderInfoSubMenu);
        break;
    case ID_CMD_WANDER_GENERAL_LIST: OnGeneralList(); break;
    case ID_CMD_NEW_GAME:
        if (Ask(::IsGameModified() ? 600 : 2422, 18))
            ExecuteCommand(::ID_CMD_RETURN_TO_TITLE, 0);
        break;
    case ID_CMD_EXIT: OnAppExit(); break;
    case ID_CMD_LOAD_GAME:
        // A loaded game takes over once the wanderer's turn has unwound; his menu is not restored for it.
        if (RunLoadFromTurn(m_game, m_screens, VIEW_WANDER))
            return;
        break;
    case ID_CMD_EXIT_WITH_DELEGATION: OnExitWithDelegation(); break;
    default:
        // The other commands of the menus have no handler in the wander view.
        ShowNotice(m_game, NotBuiltYetText());
        break;
    }
    RestoreMenu();
}

// The menu and message line are out of the way during the question and return after either answer.
void CWanderView::OnWait() {
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, false, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    if (Ask(kWanderWaitLine, kWanderWaitPlacement))
        EndTurn();
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, true, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

// Hides the panels while a destination is picked and shows the ruler's panel again for the
// question. Cancelling the choice or answering no leaves the game unchanged and the turn open.
void CWanderView::OnMove() {
    for (int32_t slot : {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND, LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, false, false);
    if (SCountryData* destination = ChooseDestination(); destination != nullptr) {
        m_screens.ShowLayout(LAYOUT_WANDER_BUSHOU_INFO, true, false);
        if (Ask(kWanderMoveLine, kWanderMovePlacement)) {
            MarkGameModified(m_game);
            MoveWanderer(m_game, destination);
            m_game.Presenter().HideHorse();
            EndTurn();
        }
    }
    for (int32_t slot : {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND, LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, true, false);
    // Needed after a refusal too: picking a row may have selected another country on the map, and
    // this selects the wanderer's location again.
    UpdateWanderPanels();
}

void CWanderView::OnRaiseBanner() {
    // What follows reads the current influence, its ruler and its location without null tests, so
    // it relies on this check to admit just a turn that has them.
    if (!CanRaiseBanner(m_game)) {
        ShowNoticeById(m_game, kBannerOwnedCode);
        return;
    }
    m_game.Presenter().PlaySe(kSeCommandOpen);
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, false, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    if (Ask(kBannerQuestionLine, kBannerPlacement)) {
        const SInfluenceData* influence = m_game.turn.currentInfluence;
        const SCountryData* country = m_game.Country(influence->location);
        const std::string ruler = PlainText(influence->ruler->name, sizeof(influence->ruler->name));
        const std::string name = PlainText(country->name, sizeof(country->name));
        char text[256];
        // The text is built and the event shown before RaiseBanner changes the game, so it
        // describes the country as it stood at the moment of the choice.
        FormatLine(text, sizeof(text), kBannerRaisedLine, ruler.c_str(),
                   static_cast<int32_t>(m_game.IndexOf(country)) + 1, name.c_str());
        m_screens.ShowLayout(LAYOUT_WANDER_BUSHOU_INFO, false, false);
        m_screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
        m_game.Presenter().ShowEventDialog(2, 21, text, nullptr);
        m_game.Presenter().CloseEventDialog();
        MarkGameModified(m_game);
        RaiseBanner(m_game);
        EndTurn();
    }
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, true, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

void CWanderView::OnGeneralList() {
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND,
                         LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, false, false);
    // The location's panel stays up beside the list while the other panels are hidden.
    m_screens.ShowLayout(LAYOUT_WANDER_CITY_INFO, true, false);
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    SCountryData* location = influence != nullptr ? m_game.Country(influence->location) : nullptr;
    int32_t result = 0;
    {
        CGeneralInfoWizard wizard(m_game, location, true);
        result = wizard.DoModal();
    }
    // The panels are refreshed and the location recorded as known just for a cancel result with a
    // location; the panels and turn message below return in any case.
    if (result == kResultCancel && location != nullptr) {
        UpdateWanderPanels();
        RememberKnownCountry(m_game, m_game.IndexOf(location));
    }
    for (int32_t slot : {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND, LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, true, false);
    ShowTurnMessage();
}

// Leaves its country panel showing and the wander panels hidden on return. RunSubMenu puts them
// right when the reopened info sub-menu is cancelled.
int32_t CWanderView::OnCountryInfo() {
    m_screens.ShowLayout(LAYOUT_WANDER_BUSHOU_INFO, false, false);
    m_screens.ShowLayout(LAYOUT_WANDER_CITY_INFO, false, false);
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    if (const SCountryData* location = influence != nullptr ? m_game.Country(influence->location) : nullptr) {
        ShowCountryCaption(m_game, location);
        ShowCountryStatusPanel(m_game, location);
    }
    m_screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    return kReopenInfo;
}

void CWanderView::OnAppExit() {
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, false, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    // The answer is kept until the panels are back, so quitting starts from a restored screen.
    const bool yes = Ask(ExitQuestionLine(IsAllComputerGame(m_game), ::IsGameModified()), kWanderExitPlacement);
    m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, true, false);
    m_screens.SetLayoutAlpha(LAYOUT_WANDER_COMMAND, 255);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    if (yes)
        ExecuteCommand(ID_CMD_QUIT_GAME, 0);
}

void CWanderView::OnExitWithDelegation() {
    for (int32_t slot : {LAYOUT_WANDER_BUSHOU_INFO, LAYOUT_WANDER_COMMAND, LAYOUT_MAININFO_MSG_LINE_01})
        m_screens.ShowLayout(slot, false, false);
    CComputerKingDialog dialog(m_game);
    const bool chosen = dialog.DoModal() == orvik_plume::IDOK;
    m_screens.ShowLayout(LAYOUT_WANDER_BUSHOU_INFO, true, false);
    // The question is asked only once the dialog was confirmed; declining either one gives the
    // turn back unchanged.
    if (chosen && Ask(HandOverQuestionLine(::IsGameModified()), kWanderHandOverPlacement)) {
        m_screens.SetLayoutAlpha(LAYOUT_WANDER_COMMAND, 255);
        m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, true, false);
        // The dialog object is still alive here because its choices are read after it has closed.
        // The turn ends only if the hand-over's result asks for it.
        if (ApplyHandOver(m_game, dialog.Chosen(), dialog.CurrentChosen()).endTurn)
            EndTurn();
    } else {
        m_screens.SetLayoutAlpha(LAYOUT_WANDER_COMMAND, 255);
        m_screens.ShowLayout(LAYOUT_WANDER_COMMAND, true, false);
    }
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
}

}  // namespace commands
