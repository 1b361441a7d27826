/*
 * Ends a pull-down only when press and release both miss the panel: the press handler records its
 * side in a flag and the release handler tests that flag with its own point.
 */
#include "editor/kit/CEditorPullDown.h"

bool CEditorPullDown::OnPanel(orvik_plume::SPoint point) const {
    return Host().HitTestPane(GetLayoutSlot(), m_panelPane, point.x, point.y, nullptr, nullptr);
}

void CEditorPullDown::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    m_pressedOutside = !OnPanel(point);
    CDialog::OnLButtonDown(flags, point);
}

void CEditorPullDown::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    const bool outside = m_pressedOutside && !OnPanel(point);
    // Cleared on every release, so a later release without its own press cannot close the dialog.
    m_pressedOutside = false;
    if (outside) {
        EndDialog(orvik_plume::IDCANCEL);
        return;
    }
    CDialog::OnLButtonUp(flags, point);
}
