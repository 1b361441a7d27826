/*
 * Starts the wait clock once the base dialog is initialised; the frame step and the left press
 * then each check the auto-close flag before ending the dialog.
 */
#include "orvik_plume/CAutoDeleteDialog.h"

#include "orvik_plume/MessageBoxPanes.h"

CAutoDeleteDialog::CAutoDeleteDialog(uint32_t dialogKey, orvik_plume::CDialog* parent) : CDialog(dialogKey, parent, 0) {}

bool CAutoDeleteDialog::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    m_startTicks = MessageBoxTicks();
    return true;
}

void CAutoDeleteDialog::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (!m_autoClose)
        return;
    if (MessageWaitPassedSince(m_startTicks))
        EndDialog(orvik_plume::IDOK);
}

void CAutoDeleteDialog::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    // The base handles the press before the dialog is ended.
    CDialog::OnLButtonDown(flags, point);
    if (m_autoClose)
        EndDialog(orvik_plume::IDOK);
}
