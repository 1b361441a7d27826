/*
 * Runs a dialog inside a view's frame loop: Open resets the state, PumpInput steps the input and
 * hands back what OnCommand stored, and Close ends it.
 */
#include "editor/kit/CEmbeddedDialog.h"

#include "orvik_plume/CDlgItemBase.h"

bool CEmbeddedDialog::Open() {
    if (IsRunning())
        return true;
    // Matches neither 0 nor 1, so the first PumpInput after opening applies the enables.
    m_applied = -1;
    m_result = -1;
    return Create();
}

void CEmbeddedDialog::Close() {
    if (IsRunning())
        EndDialog(orvik_plume::IDCANCEL);
    CloseImmediately();
}

void CEmbeddedDialog::ApplyEnables(bool enable) {
    for (int i = 0; i < GetItemCount(); ++i)
        if (orvik_plume::CDlgItemBase* item = GetItem(i))
            item->EnableWindow(enable);
}

int32_t CEmbeddedDialog::PumpInput(bool enable) {
    if (!IsRunning())
        return -1;
    const int32_t wanted = enable ? 1 : 0;
    if (wanted != m_applied) {
        ApplyEnables(enable);
        m_applied = wanted;
    }
    BeforeInput();
    PumpModalInput();
    // Taken and reset, so a click is reported once; if two commands arrive in one step, the later
    // id wins.
    const int32_t result = m_result;
    m_result = -1;
    return result;
}
