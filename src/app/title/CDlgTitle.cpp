/*
 * Blinks a prompt line from the clock and waits for a left press and release on the screen.
 * OnInitDialog sets the pictures and the blink's start, OnFrame turns elapsed time into an alpha,
 * and the release stops the loop. Once m_done is set, both the blink and further clicks do
 * nothing.
 */
#include "app/title/CDlgTitle.h"

#include "app/util/AppTypes.h"
#include "app/util/Clock.h"

#include <iterator>

namespace {

constexpr const char* kDlgTitleLogoPane = "title_logo";
constexpr const char* kDlgTitleBackgroundPane = "titile_bg";
constexpr const char* kDlgTitlePressPane = "title_anybtn";

constexpr orvik_plume::SDlgItemId kDlgTitleIds[] = {{kDlgTitleBackgroundPane, CDlgTitle::kBackgroundItem}};

// The screen proper: a press beside it (the window's edge row and column included) does not count.
bool DlgTitleOnScreen(orvik_plume::SPoint point) {
    return point.x >= 0 && point.x < kScreenWidth && point.y >= 0 && point.y < kScreenHeight;
}

}  // namespace

CDlgTitle::CDlgTitle() : CDialog(kSlot, 0) {
    SetDlgItemIdList(kDlgTitleIds, static_cast<int32_t>(std::size(kDlgTitleIds)));
}

// Rises over phases 0-5 (5 gives 212), holds 255 through 49, falls over 50-75 and stays dark to
// the end of the cycle. In the fall, phase 63 gives 255 - 255 * 13 / 26 = 128 in whole numbers,
// and phase 75 gives 10.
uint8_t CDlgTitle::BlinkAlpha(uint32_t phase) {
    if (phase < 6)
        return static_cast<uint8_t>(static_cast<float>(phase) * 42.5f);
    if (phase < 50)
        return 255;
    if (phase < 76)
        return static_cast<uint8_t>(255 - 255 * (phase - 50) / 26);
    return 0;
}

bool CDlgTitle::OnInitDialog() {
    if (!CDialog::OnInitDialog())
        return false;
    OnInitDialogAt(GetTickMilliseconds());
    return true;
}

void CDlgTitle::OnInitDialogAt(uint64_t now) {
    SetPaneImage(kDlgTitleLogoPane, static_cast<uint32_t>(kLogoPicture));
    SetPaneImage(kDlgTitleBackgroundPane, static_cast<uint32_t>(kBackgroundPicture));
    ShowPane(kDlgTitlePressPane, true);
    m_phase = 0;
    m_start = now;
}

void CDlgTitle::OnFrame(SMouseSnapshot*) { StepBlink(GetTickMilliseconds()); }

void CDlgTitle::StepBlink(uint64_t now) {
    if (m_done)
        return;
    // The shift makes each phase 16 ms long: 1600 ms after the start is step 100, which wraps at
    // 98 to phase 2, alpha 85.
    m_phase = static_cast<uint32_t>(((now - m_start) >> 4) % kBlinkPhases);
    SetPaneAlpha(kDlgTitlePressPane, BlinkAlpha(m_phase), false);
}

void CDlgTitle::OnLButtonDown(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonDown(flags, point);
    if (DlgTitleOnScreen(point))
        m_pressed = true;
}

void CDlgTitle::OnLButtonUp(uint32_t flags, orvik_plume::SPoint point) {
    CDialog::OnLButtonUp(flags, point);
    // A release needs an earlier press on the screen, so letting go of a button held since before
    // the dialog opened does not leave the title.
    if (m_done || !m_pressed || !DlgTitleOnScreen(point))
        return;
    Host().PlaySe(kPressSe);
    StopRunning(1);
    // The dialog closes without its own OK sound: the press sound is the one heard.
    SetSilent(true);
    m_done = true;
    ShowPane(kDlgTitlePressPane, false);
}
