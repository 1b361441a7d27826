#include "editor/menus/CEditMainView.h"

#include "app/program/COrvikApp.h"
#include "data/EditorModeFlag.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/IEditorData.h"
#include "editor/scenario/CScenarioEditSession.h"

using namespace editor_ids;

void CEditMainView::OnActivateView(bool activate) {
    if (activate) {
        // Every visit starts the views outside a scenario from built-in scenario 1; one that cannot be read
        // leaves the records as they were.
        m_context.session.Data().ResetRunningGameTables();
        EditorModeFlag = 1;
    }
    ShowLayout(kSlotEditBg, activate);
    ShowLayout(kSlotEditMain, activate);
    if (activate)
        m_menu.Open();
    else
        m_menu.Close();
    FadeIn(25, 5);
}

void CEditMainView::OnFrame() {
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    static constexpr uint32_t kCommands[CDlgEditMain::kButtons] = {kCmdEditNewGeneral, kCmdEditFace,
                                                                   kCmdEditBattleField, kCmdEditScenario, kCmdViewTitle};
    const int32_t id = m_menu.PumpInput(true);
    const int32_t button = id - CDlgEditMain::kFirstId;
    if (button < 0 || button >= CDlgEditMain::kButtons)
        return;
    Post(kCommands[button]);
    if (button == CDlgEditMain::kButtons - 1) {
        // Back to the title: the title runs the frames again, the accessors turn back to the running game.
        if (GetApp() != nullptr) {
            GetApp()->SetTitleRunning(true);
            GetApp()->SetEditorRunning(false);
        }
        EditorModeFlag = 0;
    }
}
