#pragma once
#include "editor/batch/CBatchGeneralScreens.h"
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditMenu2.h"
#include "editor/scenario/CDlgEditScenarioMenu.h"

// The hub of scenario editing: opens the area views, saves the scenario (the notice follows the write's
// real outcome), and ends editing back to the scenario list, asking first when an area was opened.
// Its generals button switches to the generals sub-menu, whose buttons follow the scenario's generals.
// The sub-menu edits single generals, deletes generals, runs the batch menu (year shifts, influence and
// country changes over many generals), adds registered ones and opens the family view.
class CEditScenarioMenuView : public CEditorViewBase {
public:
    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditScenarioMenu& Menu() { return m_menu; }
    CDlgEditMenu2& GeneralMenu() { return m_generalMenu; }
    int32_t GetState() const { return m_state; }

private:
    void RunScenarioMenu(bool enable);
    void ColourStates();
    void FinishSave();
    void OpenGeneralMenu();
    void LeaveGeneralMenu();
    void RunGeneralMenu();
    void AllowGeneralMenuButtons();

    CDlgEditScenarioMenu m_menu;
    CDlgEditMenu2 m_generalMenu{true};
    CBatchGeneralScreens m_batchScreens{m_context.screens};
    int32_t m_state = 0;  // 0 the scenario menu, 1 the generals sub-menu
    bool m_saving = false;
    bool m_endAfterSaving = false;
};
