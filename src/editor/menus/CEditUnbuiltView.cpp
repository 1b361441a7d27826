/*
 * Shows the editor background, and on the first frame that enters the step guard gives one notice
 * and posts the command to go back.
 */
#include "editor/menus/CEditUnbuiltView.h"

#include "editor/kit/EditorIds.h"
#include "editor/kit/EditorQuestions.h"
#include "editor/kit/EditorStrings.h"

void CEditUnbuiltView::OnActivateView(bool activate) { ShowLayout(editor_ids::kSlotEditBg, activate); }

void CEditUnbuiltView::OnFrame() {
    CStepGuard guard(m_inStep);
    if (!guard.Entered() || m_told)
        return;
    m_told = true;
    ShowEditorNotice(m_context.screens, GetEditorString(EDITOR_STRING_NOT_BUILT), false);
    Post(m_back);
}
