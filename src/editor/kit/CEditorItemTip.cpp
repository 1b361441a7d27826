/*
 * Shows a help tip beside the item under the pointer: Over sets the text when the item changes and
 * places the box on each call while it is visible, and Hide ends it.
 */
#include "editor/kit/CEditorItemTip.h"

#include "orvik_plume/CDialog.h"
#include "orvik_plume/CommonTutorialDialog.h"
#include "orvik_plume/IFrameworkHost.h"

void CEditorItemTip::Over(const orvik_plume::CDialog& dialog, int32_t id, int32_t line, bool left) {
    CommonTutorialDialog* tip = GetTutorialDialog();
    if (line == 0) {
        Hide();
        return;
    }
    if (tip == nullptr)
        return;
    if (id != m_item) {
        // Stored before ShowTip, so a refused tip is not asked for again while the pointer stays.
        m_item = id;
        if (!tip->ShowTip(orvik_plume::GetFrameworkHost().GetMessageText(line).c_str(), true))
            return;
        tip->SetVisible(true);
    }
    if (!tip->IsTipVisible())
        return;
    if (left)
        tip->PlaceLeftOfItem(dialog.GetDlgItem(id));
    else
        tip->PlaceRightOfItem(dialog.GetDlgItem(id));
}

void CEditorItemTip::Hide() {
    // Forgetting the item lets its tip be made anew on return.
    m_item = 0;
    CommonTutorialDialog* tip = GetTutorialDialog();
    if (tip != nullptr && tip->IsTipVisible())
        tip->SetVisible(false);
}
