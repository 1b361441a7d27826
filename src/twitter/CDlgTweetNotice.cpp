/*
 * Closes a notice with IDOK on a click, counting a release only after its press.
 */
#include "twitter/CDlgTweetNotice.h"

#include "orvik_plume/DialogIds.h"

#include <utility>

CDlgTweetNotice::CDlgTweetNotice(const char* text, bool autoClose)
    : CCommonNotifyMessageDialog(text, autoClose, true, 0, 0, true) {}

void CDlgTweetNotice::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CCommonNotifyMessageDialog::OnLButtonDown(flags, point);
    m_pressSeen = true;
}

void CDlgTweetNotice::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    orvik_plume::CDialog::OnLButtonUp(flags, point);
    // The press is used up before OnClicked, so a second release without a new press does nothing.
    if (std::exchange(m_pressSeen, false))
        OnClicked();
}

void CDlgTweetNotice::OnClicked() { EndDialog(orvik_plume::IDOK); }
