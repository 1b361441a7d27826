#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/scenario/CDlgEditScenarioMenu.h"

// The hub of scenario editing: opens the area views, saves the scenario (the notice follows the write's
// real outcome), and ends editing back to the scenario list, asking first when an area was opened.
// Partial: the general sub-menu and its batch operations are built with the general screens; until then
// its button says so.
class CEditScenarioMenuView : public CEditorViewBase {
public:
    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditScenarioMenu& Menu() { return m_menu; }

private:
    void RunScenarioMenu(bool enable);
    void ColourStates();
    void FinishSave();
    void EditScenarioName();

    CDlgEditScenarioMenu m_menu;
    bool m_saving = false;
    bool m_endAfterSaving = false;
};
