/*
 * Lets the user pick a scenario through a small mode machine: OnFrame steps only the dialog of the
 * current mode. Activation reads the scenario list into m_entries, and both pickers, the delete
 * list and the map preview point into that vector instead of holding copies. A picked entry is
 * loaded through the session, and only a successful load posts the switch to the scenario edit
 * menu. Back climbs one level, from a picker or the delete list to the top menu, and from there to
 * the editor.
 */
#include "editor/scenario/CEditScenarioView.h"

#include "app/screen/CScreenManager.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"
#include "editor/kit/IEditorData.h"
#include "orvik_plume/DialogIds.h"
#include "editor/scenario/CScenarioEditSession.h"
#include "orvik_plume/IFrameworkHost.h"

using namespace editor_ids;

namespace {

// The palette the editor map's state colours are set in.
constexpr int32_t kEditorMapPalette = 1;

}  // namespace

CEditScenarioView::CEditScenarioView(SEditorContext& context) : CEditorViewBase(context) {}

void CEditScenarioView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    ShowLayout(orvik_plume::kSlotMainMap, activate);
    ShowLayout(kSlotEditBattleMapMsg, activate);
    if (activate) {
        IEditorData& data = m_context.session.Data();
        m_entries.clear();
        data.ListScenarios(m_entries);
        const uint64_t user = data.CurrentUserId();
        m_message.Open();
        // The dialogs receive the vector's address, so the list must be read and bound before any
        // of them opens.
        m_basePicker.SetList(&m_entries, user);
        m_editPicker.SetList(&m_entries, user);
        m_deleteList.SetList(&m_entries, user);
        m_deleteList.SetActions([this](const SScenarioListEntry& e) { return m_context.session.DeleteScenario(e); },
                                [](const std::string& text) { return AskEditorQuestion(text); },
                                [this] { ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_DELETE_FAILED), false); });
        m_top.Show(EDIT_MENU2_SCENARIO_LIST, false);
        EnterTop();
    } else {
        m_top.Close();
        m_deleteList.Close();
        m_editPicker.Close();
        m_basePicker.Close();
        m_message.Close();
        // The entries go last, after the dialogs and the preview that point at them have let go.
        m_previewed = nullptr;
        m_entries.clear();
    }
}

void CEditScenarioView::EnterTop() {
    const uint64_t user = m_context.session.Data().CurrentUserId();
    // Editing needs a scenario this user may edit, deleting only needs some user scenario. If the
    // list holds just another user's file whose setting is not 1, button 3 is allowed and button 2
    // is not.
    m_top.SetAllowed(2, HasListedScenario(m_entries, false, user));
    m_top.SetAllowed(3, HasListedScenario(m_entries, true, user));
    m_top.SetRestricted(true);
    m_mode = MODE_TOP;
    // The two pickers share one layout slot: only the dialog of the current mode is open on it.
    m_basePicker.Close();
    m_editPicker.Close();
    m_deleteList.Close();
    ShowLayout(kSlotEditMenu2, true);
    for (int32_t slot : {kSlotEditSelectBaseScenario, kSlotEditScenarioDeleteList, kSlotEditBattleMapMsg, orvik_plume::kSlotMainMap})
        ShowLayout(slot, false);
}

void CEditScenarioView::EnterMode(int32_t mode) {
    static constexpr int32_t kModeLines[] = {0, 2153, 2154, 2155};
    m_message.SetText(orvik_plume::GetFrameworkHost().GetMessageText(kModeLines[mode]));
    m_mode = mode;
    // Forgetting the last preview makes PreviewMap colour the map again even when the same entry
    // is focused first.
    m_previewed = nullptr;
    if (mode == MODE_NEW)
        m_basePicker.Open();  // opening fills the list afresh (Reset)
    else if (mode == MODE_EDIT)
        m_editPicker.Open();
    else
        m_deleteList.Open();
    ShowLayout(kSlotEditMenu2, false);
    ShowLayout(kSlotEditSelectBaseScenario, mode != MODE_DELETE);
    ShowLayout(kSlotEditScenarioDeleteList, mode == MODE_DELETE);
    ShowLayout(kSlotEditBattleMapMsg, true);
    ShowLayout(orvik_plume::kSlotMainMap, true);
}

// Goes back at most once per frame. Without m_backDone, a right click that closes a picker and a
// press of the top menu's back button in the following step would together leave the view.
void CEditScenarioView::Back() {
    if (m_backDone)
        return;
    if (m_mode == MODE_TOP)
        Post(kCmdEditor);
    else
        EnterTop();
    m_backDone = true;
}

void CEditScenarioView::OnRButtonDown(int32_t, int32_t) { m_rightDown = true; }

void CEditScenarioView::OnRButtonUp(int32_t, int32_t) {
    // A release counts only after a press seen by this view, so letting go of a button pressed
    // elsewhere does not go back.
    if (!m_rightDown)
        return;
    m_rightDown = false;
    PlaySe(orvik_plume::kSeCancel);
    Back();
}

// Colours the map only when the entry changes, since this runs every frame. With no entry the last
// colours stay, but the null is remembered, so returning to the same entry paints it again.
void CEditScenarioView::PreviewMap(const SScenarioListEntry* entry) {
    if (entry == m_previewed)
        return;
    m_previewed = entry;
    if (entry == nullptr)
        return;
    for (int32_t state = 0; state < 41; ++state)
        m_context.screens.SetStateRulerColour(kEditorMapPalette, state, entry->countries[state]);
}

void CEditScenarioView::StepPicker(CEditBaseScenarioSelect& picker, bool newName) {
    picker.Step();
    // The focused row takes precedence over the chosen one for the preview.
    PreviewMap(picker.GetHoveredEntry() != nullptr ? picker.GetHoveredEntry() : picker.GetChosenEntry());
    // Cancel is looked at before the choice, so nothing is loaded if both fall in the same step.
    if (picker.IsCancelled()) {
        Back();
        return;
    }
    const SScenarioListEntry* chosen = picker.GetChosenEntry();
    if (chosen == nullptr)
        return;
    if (!m_context.session.LoadScenario(*chosen, newName)) {
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_LOAD_FAILED), false);
        // Reset clears the choice; otherwise the next frame would try the same unreadable scenario
        // and show the notice again.
        picker.Reset();
        return;
    }
    Post(kCmdEditScenarioMenu);
    m_mode = MODE_TOP;  // stays put until the frame switches views; nothing more is stepped
    ShowLayout(kSlotEditSelectBaseScenario, false);
}

void CEditScenarioView::OnFrame() {
    CBaseView::OnFrame();
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    switch (m_mode) {
    case MODE_TOP: {
        // EnterMode hid this layout and in this view only EnterTop shows it again, so in top mode
        // a hidden layout means that StepPicker has already posted the next view.
        if (!m_context.screens.IsLayoutVisible(kSlotEditMenu2))
            break;  // a scenario was chosen: the edit menu comes next
        const int32_t button = m_top.PumpInput(true) - CDlgEditMenu2::kFirstId + 1;
        if (button == 1)
            EnterMode(MODE_NEW);
        else if (button == 2)
            EnterMode(MODE_EDIT);
        else if (button == 3)
            EnterMode(MODE_DELETE);
        else if (button == 4)
            Back();
        break;
    }
    case MODE_NEW: StepPicker(m_basePicker, true); break;
    case MODE_EDIT: StepPicker(m_editPicker, false); break;
    case MODE_DELETE:
        m_deleteList.Step();
        PreviewMap(m_deleteList.GetHoveredEntry());
        if (m_deleteList.IsCancelled())
            Back();
        break;
    default: break;
    }
    // Cleared after the step, so a right click handled before this frame still blocks a second
    // step back within it.
    m_backDone = false;
}
