/*
 * Runs the scenario menu and its generals sub-menu as two states of one view, with one of them
 * stepped per frame. Button ids become posted view commands, a change of state or the start of a
 * save. A save spans several frames: RunScenarioMenu starts it, OnFrame polls the session, and
 * FinishSave tells the outcome and perhaps ends the editing. The modified and reopen flags live in
 * the session, so they survive this view being left and entered again.
 */
#include "editor/scenario/CEditScenarioMenuView.h"

#include "app/screen/CScreenManager.h"
#include "data/CEditWorkingData.h"
#include "data/GameTables.h"
#include "data/ScenarioEditing.h"
#include "data/ScenarioCopy.h"
#include "editor/batch/CBatchGeneralOperations.h"
#include "editor/generals/ScenarioGeneralEditing.h"
#include "editor/lists/GeneralListRules.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "orvik_plume/DialogIds.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "editor/scenario/ScenarioMenuRules.h"
#include "orvik_plume/IFrameworkHost.h"
#include "orvik_plume/TweetHelpTopic.h"

using namespace editor_ids;

namespace {

constexpr int32_t kMenuMapPalette = 1;
constexpr int32_t kSavedLine = 2574;

}  // namespace

// Every activation starts in the scenario menu state and reads the title and map colours again
// from the scenario, so changes made in an area view show on return. Leaving closes both dialogs,
// whichever state was current.
void CEditScenarioMenuView::OnActivateView(bool activate) {
    m_state = 0;
    ShowLayout(orvik_plume::kSlotMainMap, activate);
    ShowLayout(kSlotEditBg, activate);
    ShowLayout(kSlotEditScenarioMenu, activate);
    if (activate) {
        m_menu.Open();
        m_menu.ShowScenarioInfo(GetScenarioStartYear(), GetScenarioName());
        ColourStates();
        // Back from the family view: straight into the generals sub-menu.
        if (m_context.session.Flags().generalMenuReopen == 1) {
            // The request is used up before the sub-menu opens, so the next activation shows the
            // scenario menu unless the flag is set again.
            m_context.session.Flags().generalMenuReopen = -1;
            OpenGeneralMenu();
        }
    } else {
        m_generalMenu.Close();
        m_menu.Close();
    }
}

// The working data is rebuilt from the scenario tables first, because the batch operations in
// RunGeneralMenu work on it. Setting m_state to 1 makes the following frames step the sub-menu
// instead of the scenario menu.
void CEditScenarioMenuView::OpenGeneralMenu() {
    GetEditWorkingData().FromScenarioTables();
    m_state = 1;
    m_generalMenu.Show(EDIT_MENU2_GENERALS, false);
    AllowGeneralMenuButtons();
    m_menu.Close();
    ShowLayout(kSlotEditScenarioMenu, false);
    ShowLayout(orvik_plume::kSlotMainMap, false);
    ShowLayout(kSlotEditBg, true);
    ShowLayout(kSlotEditMenu2, true);
    orvik_plume::SetTweetHelpTopic(kHelpTopicGeneralMenu);
}

// Buttons count from 1 and the rule arrays from 0, so button 1 takes element 0. The rules depend
// on how many generals the scenario has and how many are registered, so this has to run again
// whenever an operation may have changed either count.
void CEditScenarioMenuView::AllowGeneralMenuButtons() {
    const SGeneralMenuAllowed allowed =
        GeneralMenuAllowed(static_cast<int32_t>(CountScenarioGenerals()), CountRegisteredGenerals(true));
    for (int32_t button = 1; button <= CDlgEditMenu2::kButtons; ++button) {
        m_generalMenu.SetAllowed(button, allowed.button[button - 1]);
        m_generalMenu.SetDisabledHelp(button, allowed.disabledHelp[button - 1]);
    }
    m_generalMenu.SetRestricted(true);
}

// Reverses OpenGeneralMenu: the state goes back to 0, the map and the scenario menu return, and
// title and colours are read anew because the sub-menu's operations may have altered the scenario.
void CEditScenarioMenuView::LeaveGeneralMenu() {
    m_state = 0;
    orvik_plume::SetTweetHelpTopic(kHelpTopicScenarioMenu);
    m_generalMenu.Close();
    ShowLayout(kSlotEditMenu2, false);
    ShowLayout(orvik_plume::kSlotMainMap, true);
    ShowLayout(kSlotEditBg, true);
    ShowLayout(kSlotEditScenarioMenu, true);
    m_menu.Open();
    m_menu.ShowScenarioInfo(GetScenarioStartYear(), GetScenarioName());
    ColourStates();
}

void CEditScenarioMenuView::RunGeneralMenu() {
    // The pumped id is turned into a button number counted from 1; a result outside the buttons
    // matches no branch, and the frame does nothing.
    const int32_t button = m_generalMenu.PumpInput(true) - CDlgEditMenu2::kFirstId + 1;
    if (button == CDlgEditMenu2::kButtons) {
        LeaveGeneralMenu();
    } else if (button == 1 || button == 2 || button == 3 || button == 5) {
        // The operation runs over the editor's background, the sub-menu hidden meanwhile.
        ShowLayout(orvik_plume::kSlotMainMap, false);
        ShowLayout(kSlotEditBg, true);
        ShowLayout(kSlotEditMenu2, false);
        if (button == 1) {
            // The sort order is local, so each visit to the list starts from the same order, while
            // the value from ScenarioListTop belongs to m_batchScreens and lasts as long as the
            // view.
            SListSortState sort = kGeneralListSortStart;
            EditScenarioGenerals(m_context, sort, m_batchScreens.ScenarioListTop());
        } else {
            CBatchGeneralOperations operations(m_batchScreens, GetEditWorkingData(), GetScenarioStartYearBase());
            if (button == 2)
                operations.DeleteGenerals();
            else if (button == 3)
                operations.RunBatchMenu();
            else
                operations.AddRegisteredGenerals();
        }
        // Reached once the operation has returned. Generals may have been added or deleted by
        // then, so the buttons are judged again.
        ShowLayout(kSlotEditMenu2, true);
        AllowGeneralMenuButtons();
    } else if (button == 4) {
        Post(kCmdEditFamily);
    }
}

// Paints each of the 41 states in the colour of the influence that owns it. An owner of
// INFLUENCE_COUNT or more is no index into the influences, so such a state keeps colour 255. The
// name is passed with the size of its whole field, not the length of its text.
void CEditScenarioMenuView::ColourStates() {
    SGameRecordTables& tables = GetScenarioTables();
    for (int32_t state = 0; state < 41; ++state) {
        int32_t colour = 255;
        const SCountryData& country = tables.countries[state];
        if (country.owner < INFLUENCE_COUNT)
            colour = tables.influences[country.owner].colour;
        m_context.screens.SetStateRulerColour(kMenuMapPalette, state, colour);
        m_context.screens.SetStateName(state, country.name, sizeof(country.name));
    }
}

void CEditScenarioMenuView::FinishSave() {
    const bool saved = m_context.session.GetSaveState() == CScenarioEditSession::SAVE_SUCCEEDED;
    // A write that did not reach the disk is told as such and never ends the editing.
    const std::string text =
        saved ? orvik_plume::GetFrameworkHost().GetMessageText(kSavedLine) : GetEditorString(EDITOR_STRING_SAVE_FAILED);
    ShowEditorNotice(m_context.screens, text, false);
    // Ending waits for a successful write. After a failed save and end, both flags are cleared and
    // the menu carries on, with the scenario still marked as modified.
    if (saved && m_endAfterSaving)
        Post(kCmdEditScenario);
    m_endAfterSaving = false;
    m_saving = false;
}

// While a save runs, neither the base frame nor a menu is stepped, so no button can change the
// scenario or start a second save. The frame that sees the outcome only reports it; the menus
// resume on the next one.
void CEditScenarioMenuView::OnFrame() {
    if (m_saving) {
        if (m_context.session.PollSave() == CScenarioEditSession::SAVE_RUNNING)
            return;
        FinishSave();
        return;
    }
    CBaseView::OnFrame();
    CStepGuard guard(m_inStep);
    // A frame arriving while an earlier step is still under way stops here, so a menu is not
    // stepped from inside its own operation.
    if (!guard.Entered())
        return;
    if (m_state == 1)
        RunGeneralMenu();
    else
        RunScenarioMenu(true);
}

void CEditScenarioMenuView::RunScenarioMenu(bool enable) {
    // An id of 0x10000007 gives 7, which is BUTTON_SAVE. A result of 0 gives a large negative
    // number and falls through to the default case.
    const int32_t button = m_menu.PumpInput(enable) - CDlgEditScenarioMenu::kFirstId + 1;
    SEditorFlags& flags = m_context.session.Flags();
    switch (button) {
    case CDlgEditScenarioMenu::BUTTON_SETTINGS:
        Post(kCmdEditScenarioConfig);
        // Opening an area counts as a modification even if nothing is altered there, so the end
        // button will ask until a save succeeds.
        flags.scenarioModified = true;
        break;
    case CDlgEditScenarioMenu::BUTTON_BGM: Post(kCmdEditBgm); flags.scenarioModified = true; break;
    case CDlgEditScenarioMenu::BUTTON_INFLUENCE: Post(kCmdEditInfluence); flags.scenarioModified = true; break;
    case CDlgEditScenarioMenu::BUTTON_COUNTRY: Post(kCmdEditCountry); flags.scenarioModified = true; break;
    case CDlgEditScenarioMenu::BUTTON_ITEMS: Post(kCmdEditItem); flags.scenarioModified = true; break;
    case CDlgEditScenarioMenu::BUTTON_GENERALS:
        flags.scenarioModified = true;
        OpenGeneralMenu();
        break;
    case CDlgEditScenarioMenu::BUTTON_SAVE:
    case CDlgEditScenarioMenu::BUTTON_SAVE_END:
        // The write finishes on a later frame, so the button pressed has to be remembered for
        // FinishSave.
        m_endAfterSaving = button == CDlgEditScenarioMenu::BUTTON_SAVE_END;
        m_saving = true;
        // A write that cannot even start is told on the next frame, as a failed one is.
        m_context.session.StartSave();
        break;
    case CDlgEditScenarioMenu::BUTTON_END:
        // Declining the question leaves the menu open and the flag set; an unmodified scenario
        // ends at once.
        if (flags.scenarioModified) {
            const std::string question = JoinQuestionLines(
                {orvik_plume::GetFrameworkHost().GetMessageText(2533), orvik_plume::GetFrameworkHost().GetMessageText(2143)});
            if (!AskEditorQuestion(question))
                break;
        }
        Post(kCmdEditScenario);
        break;
    default: break;
    }
}
