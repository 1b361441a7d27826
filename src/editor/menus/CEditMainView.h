#pragma once
#include "editor/kit/CEditorViewBase.h"
#include "editor/menus/CDlgEditMain.h"

// The editor's top view: the editor background and the main menu, whose first four buttons open the new
// general, face, battlefield and scenario views and whose fifth (or a right click) goes back to the title.
class CEditMainView : public CEditorViewBase {
public:
    using CEditorViewBase::CEditorViewBase;

    void OnActivateView(bool activate) override;
    void OnFrame() override;

    CDlgEditMain& Menu() { return m_menu; }

private:
    CDlgEditMain m_menu;
};
