#include "twitter/CDlgTwitterWait.h"

#include "orvik_plume/DialogIds.h"

#include <chrono>
#include <thread>
#include <utility>

CDlgTwitterWait::CDlgTwitterWait(const char* text, std::function<bool()> finished)
    : CCommonNotifyMessageDialog(text, false, true, 0, 0, true), m_finished(std::move(finished)) {}

bool CDlgTwitterWait::Wait() {
    // A request that is over within a moment (a refused connection, no settings) needs no notice that
    // would only flash.
    for (int i = 0; i < kGraceSteps; ++i) {
        if (m_finished())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(kGraceStepMs));
    }
    return m_finished() || DoModal() == orvik_plume::IDOK;
}

void CDlgTwitterWait::OnFrame(SMouseSnapshot* /*mouse*/) {
    if (m_finished())
        EndDialog(orvik_plume::IDOK);
}

void CDlgTwitterWait::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    orvik_plume::CDialog::OnLButtonUp(flags, point);
    EndDialog(m_finished() ? orvik_plume::IDOK : orvik_plume::IDCANCEL);
}
