#include "editor/items/CEditItemView.h"

#include "editor/items/ItemRows.h"
#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"

using namespace editor_ids;

void CEditItemView::OnActivateView(bool activate) {
    ShowLayout(kSlotEditBg, activate);
    if (activate) {
        m_menu.Show(EDIT_MENU2_ITEMS, !ScenarioHasRealItems());
    } else {
        m_page.Close();
        m_menu.Close();
    }
}

void CEditItemView::OpenList(CDlgItemListPage::EMode mode) {
    ShowLayout(kSlotEditMenu2, false);
    m_page.SetMode(mode);
    m_page.Open();
}

void CEditItemView::OnFrame() {
    CStepGuard guard(m_inStep);
    if (!guard.Entered())
        return;
    if (m_page.IsOpen()) {
        if (!m_page.Step())
            return;
        m_page.Close();
        m_menu.SetRestricted(!ScenarioHasRealItems());
        m_menu.ForgetEnables();
        ShowLayout(kSlotEditMenu2, true);
        return;
    }
    switch (m_menu.PumpInput(true)) {
    case CDlgEditMenu2::kFirstId:
        // Partial: the change wizard (item slots, information, kind and picture pages) runs here.
        ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_NOT_BUILT), true);
        m_menu.SetRestricted(!ScenarioHasRealItems());
        break;
    case CDlgEditMenu2::kFirstId + 1: OpenList(CDlgItemListPage::MODE_DELETE); break;
    case CDlgEditMenu2::kFirstId + 2: OpenList(CDlgItemListPage::MODE_IN_GAME); break;
    case CDlgEditMenu2::kFirstId + 3: Post(kCmdEditScenarioMenu); break;
    default: break;
    }
}
