/*
 * Runs the title screen as a per-frame step: OnInitDialog sets the pictures and the blink's start
 * time, then Step fades the prompt and waits for a click. Once done, Step returns true without
 * touching the host again.
 */
#include "app/CDlgTitle.h"
#include "app/AppTypes.h"

namespace {

constexpr const char* kLogoPane = "title_logo";
constexpr const char* kBackgroundPane = "titile_bg";
constexpr const char* kPressPane = "title_anybtn";

bool OnScreen(int32_t x, int32_t y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

}  // namespace

// Phase 3 gives 127 on the way up, and phase 63 gives 255 - 127 = 128 on the way down.
uint8_t CDlgTitle::BlinkAlpha(uint32_t phase) {
    if (phase < 6)
        return static_cast<uint8_t>(static_cast<float>(phase) * 42.5f);
    if (phase < 50)
        return 255;
    if (phase < 76)
        return static_cast<uint8_t>(255 - 255 * (phase - 50) / 26);
    return 0;
}

void CDlgTitle::OnInitDialog(uint64_t now) {
    m_host.SetPanePicture(kLogoPane, kLogoPicture);
    m_host.SetPanePicture(kBackgroundPane, kBackgroundPicture);
    m_host.ShowPane(kPressPane, true);
    m_start = now;
}

bool CDlgTitle::Step(uint64_t now, int32_t x, int32_t y, bool leftDown, bool leftUp) {
    if (m_done)
        return true;
    m_host.SetPaneAlpha(kPressPane, BlinkAlpha(static_cast<uint32_t>(((now - m_start) >> 4) % kBlinkPhases)));
    if (leftDown && OnScreen(x, y))
        m_pressed = true;
    // The press is remembered across frames, so a release with no earlier press on the screen does
    // nothing.
    if (leftUp && m_pressed && OnScreen(x, y)) {
        m_host.PlaySe(kPressSe);
        m_result = 1;
        m_done = true;
        m_host.ShowPane(kPressPane, false);
    }
    return m_done;
}
