/*
 * Drives the command menu over the map: activation prepares the layouts and the menu, the
 * after-enter step fills in the current country, and each frame turns a menu choice or a pending
 * sub-menu into a running command. A choice that names a group passes that group's check and then
 * one or two levels of sub-menu before it reaches the function that tries the command families in
 * turn. Dialogs run inside the frame call, so one frame can last as long as a whole command. A
 * command may leave a sub-menu pending, which a later frame opens instead of polling the menu.
 */
#include "commands/view/COrvikView.h"

#include "app/program/COrvikApp.h"
#include "app/program/MainLoop.h"
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "app/util/AppTypes.h"
#include "util/MessageTable.h"
#include "commands/advice/CAdviceStrategistDialog.h"
#include "commands/basic/AbandonCommand.h"
#include "commands/basic/BasicCommands.h"
#include "commands/basic/ExitWithDelegation.h"
#include "commands/delegation/DelegationCommand.h"
#include "commands/domestic/DomesticCommands.h"
#include "commands/envoy/EnvoyCommands.h"
#include "commands/envoy/RecruitCommands.h"
#include "commands/faces/CWndKao.h"
#include "commands/info/InfoCommands.h"
#include "commands/kit/CommandPanels.h"
#include "commands/kit/CommandQuestions.h"
#include "commands/kit/CommandReport.h"
#include "commands/kit/CommandText.h"
#include "commands/personnel/PersonnelCommands.h"
#include "commands/saves/LoadFromTurn.h"
#include "commands/view/CDlgMainSubCommand.h"
#include "commands/view/CommandIds.h"
#include "commands/view/MenuChecks.h"
#include "commands/war/WarCommand.h"
#include "game/Calendar.h"
#include "game/CRunningGame.h"
#include "game/CommandEffects.h"
#include "game/FocusLists.h"
#include "game/GameDataOps.h"
#include "game/StatusPanels.h"
#include "sound/IGameSoundService.h"

namespace commands {

namespace {

constexpr uint8_t kDimmedMenuAlpha = 216;
constexpr uint32_t kTurnMessageLine = 61;
constexpr uint32_t kNoStrategistLine = 789;
constexpr uint32_t kInfoHelpLine = 1815;
constexpr uint32_t kBackToTitleLine = 2422;
constexpr uint32_t kBackToTitleUnsavedLine = 600;
constexpr int32_t kBackToTitlePlacement = 18;
constexpr uint32_t kFastModeOnLine = 6;
constexpr uint32_t kFastModeOffLine = 2582;
constexpr uint32_t kFastModeOnTip = 2997;
constexpr uint32_t kFastModeOffTip = 2996;
constexpr uint8_t kSecondLevelMenuAlpha = 178;

const char* const kCountryPanelPanes[] = {
    "ST_SOLDIERNUM",      "ST_GENEKIBUSYOU", "ST_ZAIYABUSYOU", "ST_RICE",          "ST_MONEY",
    "ST_HORSE",           "ST_PEOPLE",       "ST_PEOPLELOYALTY", "ST_LANDVALUE",   "ST_RIVERIMPROVEMENT",
    "ST_FORTRESS",        "ST_RICEMARKET",   "ST_KUNSYUKANA",  "ST_KUNSYUNAME",    "ST_TRUST",
    "ST_TAISYUKANA",      "ST_TAISYUNAME",   "ST_STRATEGISTKANA", "ST_STRATEGISTNAME"};
// The compact panel: the ruler, his trust, the governor and the strategist.
const char* const kCompactPanelPanes[] = {"ST_KUNSYUKANA", "ST_KUNSYUNAME",     "ST_TRUST",         "ST_TAISYUKANA",
                                          "ST_TAISYUNAME", "ST_STRATEGISTKANA", "ST_STRATEGISTNAME"};

// The personnel and stratagem menus stay on screen under their second level (and the recruit flow).
bool StaysShownUnderSecondLevel(int32_t slot) {
    return slot == LAYOUT_MAINCOMMAND_NEW_PERSONNAL || slot == LAYOUT_MAINCOMMAND_NEW_STRATAGEM;
}

// A sub-menu left on screen by RunUntilStopped: closed with its fade when done, at once on any other way out.
class CShownSubMenu {
public:
    explicit CShownSubMenu(CDlgMainSubCommand& menu) : m_menu(menu) {}
    ~CShownSubMenu() {
        if (m_menu.IsCounted())
            m_menu.CloseImmediately();
    }
    CShownSubMenu(const CShownSubMenu&) = delete;
    CShownSubMenu& operator=(const CShownSubMenu&) = delete;
    void Close() {
        if (m_menu.IsCounted())
            m_menu.CloseWithFade();
    }

private:
    CDlgMainSubCommand& m_menu;
};

}  // namespace

COrvikView::COrvikView(CRunningGame& game, CScreenManager& screens) : COrvikViewBase(game, screens) {
    m_menu.SetAllComputerQuery([this] { return IsAllComputerGame(m_game); });
}

// Closes the menu even when the view goes away without having been deactivated first.
COrvikView::~COrvikView() { m_menu.CloseImmediately(); }

void COrvikView::OnActivateView(bool activate) {
    // The base has to run first: it resets the shared map view state when the game has changed,
    // and the test further down that decides whether to clear the panels reads that state.
    COrvikViewBase::OnActivateView(activate);
    if (activate) {
        m_menuEnabled = false;
        m_game.Presenter().StopSe(-1, 100);
        // The clouds stay off until OnAfterEnterView has painted the map and turns them on again.
        m_screens.EnableMapClouds(false);
        m_screens.BeginUpdate();
        m_screens.SetLayoutAlpha(LAYOUT_MAINMAP, 255);
        m_screens.SetLayoutAlpha(LAYOUT_MAINMAP_FRAME, 255);
        m_screens.ShowLayout(LAYOUT_MAINMAP_FRAME, true, false);
        // Figures of a country no longer shown (another game's, or none yet) do not stay on the panels.
        if (RepaintAllStatesPending() || PanelCountry() == NO_COUNTRY)
            ClearInfoPanels();
        m_screens.EndUpdate();
        m_menu.Open();
        return;
    }
    m_screens.BeginUpdate();
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    m_screens.SelectRulerOnMap(-1);
    m_screens.EndUpdate();
    m_menu.CloseImmediately();
}

void COrvikView::OnAfterEnterView() {
    m_screens.BeginUpdate();
    m_game.mapViewShown = true;
    // The answer is dropped because the countries are repainted either way. The call matters for
    // clearing the flag: left set, it would make the next activation for the same game blank the
    // panels again.
    TakeRepaintAllStates();
    m_game.Presenter().RepaintOwnedCountries();
    if (SCountryData* country = m_game.turn.currentCountry; country != nullptr) {
        m_screens.SelectRulerOnMap(m_game.IndexOf(country));
        ShowCountryPanels(country);
    }
    ShowGameDate(m_game);
    m_screens.EnableMapClouds(true);
    m_screens.EndUpdate();
}

void COrvikView::ShowCountryPanels(SCountryData* country) {
    if (country == nullptr)
        return;
    SetPanelCountry(m_game.IndexOf(country));
    RefreshCountryPanels(m_game, country);
}

void COrvikView::ClearInfoPanels() {
    COrvikViewBase::ClearInfoPanels();
    for (int32_t slot : {LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_CITY_02}) {
        ShowPanelNoFace(m_screens, slot, "ICON_FACE");
    }
    for (const char* pane : kCountryPanelPanes)
        m_screens.SetPaneText(LAYOUT_MAININFO_CITY_01, pane, "");
    for (const char* pane : kCompactPanelPanes)
        m_screens.SetPaneText(LAYOUT_MAININFO_CITY_02, pane, "");
    m_screens.Redraw();
}

void COrvikView::ShowTurnMessage() {
    // With no current influence, ruler or country the message line keeps what it showed before.
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    const SCountryData* country = m_game.turn.currentCountry;
    if (influence == nullptr || influence->ruler == nullptr || country == nullptr)
        return;
    char ruler[32];
    CopyNameAsPlainText(ruler, sizeof(ruler), influence->ruler->name, sizeof(influence->ruler->name));
    char name[32];
    CopyNameAsPlainText(name, sizeof(name), country->name, sizeof(country->name));
    char text[256];
    // Countries are indexed from 0 but shown from 1, so index 0 reads as country 1.
    FormatLine(text, sizeof(text), kTurnMessageLine, static_cast<const char*>(ruler),
               static_cast<int32_t>(m_game.IndexOf(country)) + 1, static_cast<const char*>(name));
    m_game.Presenter().ShowMessageLine(text, true);
}

void COrvikView::OnFrame() {
    // When the guard is refused the whole frame is skipped, the base's part included.
    CMenuDispatcher::CGuard guard(m_dispatch);
    if (!guard)
        return;
    const bool ending = m_screens.IsLayoutVisible(LAYOUT_ENDING);
    // Starts at 0 and not -1, so that a frame with a pending sub-menu, which does not poll the
    // menu, still gets past the test for a negative choice below.
    int32_t chosen = 0;
    if (!m_dispatch.HasPendingSubMenu()) {
        m_menuEnabled = m_game.commandPhase;
        chosen = m_menu.Poll(m_menuEnabled);
    }
    // RunSubMenu locks the menu and does not unlock it, so the lock is released here, in a later
    // frame. The release comes after the poll: the first poll after a command still finds the menu
    // locked, and the next one can enable it.
    if (m_menu.IsMenuLocked())
        m_menu.SetMenuLocked(false);
    // While the ending layout is visible a polled choice is dropped, but a pending sub-menu is
    // kept, since it is only taken further down.
    if (ending || chosen < 0) {
        CBaseView::OnFrame();
        return;
    }
    m_menu.HideTip();
    // Without human rulers the menu may be hidden at this point, so it is shown, dimmed, behind
    // whatever opens next. AfterSubMenuCancelled hides it again.
    if (IsAllComputerGame(m_game)) {
        m_menu.ShowMenu(true);
        m_menu.SetAlpha(kDimmedMenuAlpha);
    }
    if (m_dispatch.HasPendingSubMenu()) {
        const int32_t slot = m_dispatch.TakePendingSubMenu();
        // A reopened sub-menu does not pass through ActOnChosen, so the held button and the help
        // line are set here. Both slots hang under the same information button.
        if (slot == LAYOUT_MAINCOMMAND_NEW_INFO || slot == LAYOUT_MAINCOMMAND_NEW_OTHER) {
            m_menu.LockButton(ID_MENU_INFO);
            m_game.Presenter().ShowMessageLine(GetMessageText(kInfoHelpLine), true);
        }
        RunSubMenu(slot);
    } else {
        ActOnChosen(chosen);
    }
    // Covers the ways out of RunSubMenu that leave the menu dimmed, such as a refused second-level
    // group, and replaces any help line with the turn message.
    m_menu.SetAlpha(255);
    ShowTurnMessage();
}

// An id without a group is a command of its own and runs at once. For a group the check comes
// before the sound and the button lock, so a refusal leaves the menu as it was.
void COrvikView::ActOnChosen(int32_t id) {
    const SMenuGroup* group = FindMenuGroup(id);
    if (group == nullptr) {
        RunCommand(id);
        return;
    }
    const SRefusal refusal = CheckMenuGroup(m_game, group->check);
    if (refusal.Refused()) {
        ShowRefusal(m_game, refusal);
        return;
    }
    m_game.Presenter().PlaySe(kSeCommandOpen);
    // Delegation needs its country before its sub-menu opens. Giving up the choice returns here,
    // before any button is held or help line shown.
    if (SCommandContext context{m_game, m_screens}; id == ID_CMD_DELEGATE && !m_delegation.ChooseCountry(context))
        return;
    m_menu.LockButton(id);
    m_game.Presenter().ShowMessageLine(GetMessageText(group->helpLine), true);
    RunSubMenu(group->subMenuSlot);
}

// Saving stays enabled without human rulers even outside the command phase, because the button
// then switches the fast mode, while loading always needs the command phase. Recruiting by gold
// needs at least 100: a country with 99 gets a disabled button, one with 100 an enabled one.
bool COrvikView::SubMenuButtonEnabled(int32_t slot, int32_t id) {
    const bool menuEnabled = m_game.commandPhase;
    if (slot == LAYOUT_MAINCOMMAND_NEW_MISC || slot == LAYOUT_MAINCOMMAND_NEW_WANDER_MISC) {
        if (id == ::ID_CMD_LOAD_GAME)
            return menuEnabled;
        if (id == ID_CMD_SAVE)
            return menuEnabled || IsAllComputerGame(m_game);
        return true;
    }
    if (slot == LAYOUT_MAINCOMMAND_NEW_APPOINTMENT) {
        const SCountryData* country = m_game.turn.currentCountry;
        const SInfluenceData* influence = m_game.turn.currentInfluence;
        switch (id) {
        case ID_CMD_RECRUIT_BY_GOLD: return country != nullptr && country->gold >= 100;
        case ID_CMD_RECRUIT_BY_HORSE: return country != nullptr && country->horses > 0;
        case ID_CMD_RECRUIT_BY_VISIT:
            // A visit needs the ruler himself to govern the current country, and to be available;
            // another general as governor disables the button.
            return country != nullptr && influence != nullptr && country->governor == influence->ruler &&
                   IsGeneralAvailable(country->governor);
        default: return true;
        }
    }
    return true;
}

void COrvikView::RunSubMenu(int32_t slot) {
    m_menu.SetMenuLocked(true);
    m_menu.SetAlpha(kDimmedMenuAlpha);
    CDlgMainSubCommand subMenu(slot, [this, slot](int32_t id) { return SubMenuButtonEnabled(slot, id); });
    // Declared after the sub-menu it refers to, so it is destroyed first and its destructor can
    // still use the menu.
    CShownSubMenu shown(subMenu);
    // Without human rulers the save button switches the fast mode, and says so.
    if (IsAllComputerGame(m_game) &&
        (slot == LAYOUT_MAINCOMMAND_NEW_MISC || slot == LAYOUT_MAINCOMMAND_NEW_WANDER_MISC)) {
        const bool fast = ::IsFastMode();
        subMenu.SetButtonLines(ID_CMD_SAVE, fast ? kFastModeOnLine : kFastModeOffLine,
                               fast ? kFastModeOnTip : kFastModeOffTip);
    }
    const int32_t result = StaysShownUnderSecondLevel(slot) ? subMenu.RunUntilStopped() : subMenu.DoModal();
    if (result == kResultCancel || result < 0) {
        shown.Close();
        AfterSubMenuCancelled();
        return;
    }
    // A second-level group: its own check, then its sub-menu over the dimmed first one.
    if (const SMenuGroup* group = FindMenuGroup(result); group != nullptr) {
        const SRefusal refusal = CheckMenuGroup(m_game, group->check);
        if (refusal.Refused()) {
            // The first menu is closed before the refusal is shown, so the message does not appear
            // over it.
            shown.Close();
            ShowRefusal(m_game, refusal);
            return;
        }
        m_game.Presenter().PlaySe(kSeCommandOpen);
        subMenu.LockButton(result);
        m_game.Presenter().ShowMessageLine(GetMessageText(group->helpLine), true);
        // Each level further back is fainter: the command menu goes to 178 and the first sub-menu
        // to 216, while the second sub-menu's own alpha is left alone.
        m_menu.SetAlpha(kSecondLevelMenuAlpha);
        subMenu.SetAlpha(kDimmedMenuAlpha);
        // The inner block destroys the second menu before the first one is closed and before the
        // chosen command opens dialogs of its own.
        int32_t second = kResultCancel;
        {
            CDlgMainSubCommand secondMenu(group->subMenuSlot, [this, group](int32_t id) {
                return SubMenuButtonEnabled(group->subMenuSlot, id);
            });
            second = secondMenu.DoModal();
        }
        shown.Close();
        m_menu.SetAlpha(255);
        // There is no third level: a second menu that returns the id of a group is treated as
        // cancelled.
        if (second == kResultCancel || second < 0 || FindMenuGroup(second) != nullptr) {
            AfterSubMenuCancelled();
            return;
        }
        RunCommand(second);
        return;
    }
    if (result == ID_CMD_APPOINTMENT && StaysShownUnderSecondLevel(slot)) {
        // The recruit flow's dialogs take the personnel menu's place; the flow shows it again, dimmed with
        // its button held, under the way menu, and it closes once the flow is done.
        subMenu.LockButton(result);
        subMenu.SetAlpha(kDimmedMenuAlpha);
        // Only the layout is hidden here. The sub-menu object has to outlive the recruit flow,
        // which may show the same slot again.
        m_screens.ShowLayout(slot, false, false);
        m_menu.SetAlpha(255);
        OnRecruitCommand(m_game, m_screens, true);
        // However the flow ended, the map marks the player's country again, not the one looked into.
        if (SCountryData* country = m_game.turn.currentCountry; country != nullptr)
            m_screens.SelectRulerOnMap(m_game.IndexOf(country));
        // The fade is used only if the flow left the layout on screen; a layout still hidden is
        // closed at once.
        if (m_screens.IsLayoutVisible(slot))
            shown.Close();
        else
            subMenu.CloseImmediately();
        return;
    }
    shown.Close();
    m_menu.SetAlpha(255);
    RunCommand(result);
}

// Puts the view back on the current country after a sub-menu is left without a command: panels,
// known country and map mark all return to it, and m_otherCountryInfo goes back to 0. Without a
// current country only the menu's look changes.
void COrvikView::AfterSubMenuCancelled() {
    if (IsAllComputerGame(m_game))
        m_menu.ShowMenu(false);
    else
        m_menu.SetAlpha(255);
    if (SCountryData* country = m_game.turn.currentCountry; country != nullptr) {
        ShowCountryPanels(country);
        m_otherCountryInfo = 0;
        // The next information command starts from the country the player is on.
        RememberKnownCountry(m_game, m_game.IndexOf(country));
        m_screens.SelectRulerOnMap(m_game.IndexOf(country));
    }
}

void COrvikView::OnAdvice() {
    const SInfluenceData* influence = m_game.turn.currentInfluence;
    if (influence == nullptr || GetAdvisingStrategist(m_game) == nullptr) {
        ShowNotice(m_game, GetMessageText(kNoStrategistLine));
        return;
    }
    m_game.Presenter().PlaySe(kSeCommandOpen);
    // The full country panel takes the place of the compact one and stays after the dialog,
    // whereas the message line and the menu are hidden only while it runs.
    m_screens.ShowLayout(LAYOUT_MAININFO_CITY_02, false, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_CITY_01, true, false);
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    {
        CAdviceStrategistDialog dialog(m_game, GetAdvisingStrategist(m_game));
        dialog.DoModal();
    }
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
    m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
}

// Without human rulers nothing is saved: the button toggles the fast mode, matching the caption
// RunSubMenu gives it.
void COrvikView::OnSave() {
    m_game.Presenter().PlaySe(kSeCommandOpen);
    if (IsAllComputerGame(m_game)) {
        ToggleFastMode();
        return;
    }
    // The application reads the slots' headers and runs the save dialog.
    ExecuteCommand(::ID_CMD_SAVE, 0);
}

void COrvikView::OnBackToTitle() {
    m_game.Presenter().PlaySe(kSeCommandOpen);
    // The question is the game's own placed one (the desktop's message box is for closing the window).
    m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, false, false);
    m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, false, false);
    // The line for unsaved progress is used only when the game was modified and a human plays; a
    // modified game run entirely by the computer gets the plain question.
    const uint32_t line = (::IsGameModified() && !IsAllComputerGame(m_game)) ? kBackToTitleUnsavedLine : kBackToTitleLine;
    if (!AskYesNo(GetMessageText(line), kBackToTitlePlacement)) {
        // Only a refusal brings the menu and the message line back. The alpha is set to 255 as
        // well, since the menu may have been dimmed when the sub-menu opened. After a yes both
        // stay hidden while the view is left.
        m_screens.ShowLayout(LAYOUT_MAINCOMMAND_NEW, true, false);
        m_screens.SetLayoutAlpha(LAYOUT_MAINCOMMAND_NEW, 255);
        m_screens.ShowLayout(LAYOUT_MAININFO_MSG_LINE_01, true, false);
        return;
    }
    // Answered: the application goes back without asking again; the next frame pump unwinds the month.
    ExecuteCommand(::ID_CMD_RETURN_TO_TITLE, 0);
}

void COrvikView::RunCommand(int32_t id) {
    SCommandContext context{m_game, m_screens};
    switch (id) {
    case ID_CMD_WAIT: OnWait(context); return;
    case ID_CMD_LEVY: OnLevy(context); return;
    case ID_CMD_ABANDON: OnAbandon(context); return;
    case ID_CMD_EXIT:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        OnAppExit(context);
        return;
    case ID_CMD_NEW_GAME: OnBackToTitle(); return;
    case ID_CMD_EXIT_WITH_DELEGATION: OnExitWithDelegation(context); return;
    case ID_CMD_ADVICE: OnAdvice(); return;
    case ID_CMD_SAVE: OnSave(); return;
    case ID_CMD_LOAD_GAME:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        RunLoadFromTurn(m_game, m_screens, VIEW_COMMAND);
        return;
    case ID_CMD_SETTINGS:
        m_game.Presenter().PlaySe(kSeCommandOpen);
        ExecuteCommand(::ID_CMD_SETTINGS, 0);
        return;
    default:
        // Each family reports whether the id was its own, and the first that takes it ends the
        // search, so the order decides if two families ever accept the same id.
        if (RunDomesticCommand(m_game, m_screens, id))
            return;
        if (RunPersonnelCommand(m_game, m_screens, id))
            return;
        if (RunWarCommand(context, id))
            return;
        if (RunEnvoyCommand(m_game, m_screens, id))
            return;
        // A negative result means that the id belongs elsewhere, 0 that the command is finished,
        // and a positive one is the slot of a sub-menu to reopen. It is left pending and not
        // opened here, so that this command returns first.
        if (const int32_t reopen = RunMoveOrDelegationCommand(context, m_delegation, id); reopen >= 0) {
            if (reopen > 0)
                m_dispatch.SetPendingSubMenu(reopen);
            return;
        }
        // Here 0 also counts as handled: any result from 0 up is turned into the slot that the
        // next frame opens.
        if (const int32_t result = RunInfoCommand(m_game, m_screens, id, m_otherCountryInfo); result >= 0) {
            m_dispatch.SetPendingSubMenu(InfoResultSubMenu(id, result, m_otherCountryInfo != 0));
            return;
        }
        // An id that no menu gives does nothing.
        return;
    }
}

}  // namespace commands
