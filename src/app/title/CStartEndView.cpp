/*
 * Plays full-screen stills around the title and runs the title screen, doing everything visible or
 * audible through the host. Commands start one of three sequences, each of which blocks in its own
 * message loop until it is over. A still is a fade in, a hold and a fade out, and m_buttonDown
 * carries a half-finished click across these phases. The opening and the ending finish in the
 * title screen, the closing in a posted close.
 */
#include "app/title/CStartEndView.h"

#include "app/util/AppTypes.h"
#include "app/IStartEndHost.h"
#include "app/screen/LayoutSlots.h"

#include <initializer_list>

namespace {

constexpr int32_t kKeepSlot = 106;

}  // namespace

CStartEndView::CStartEndView(IStartEndHost& host) : m_host(host) {}

int CStartEndView::OnCommand(uint32_t id, int32_t) {
    switch (id & 0xFFFF) {
    case ID_CMD_PLAY_OPENING: PlayOpening(); return 0;
    case ID_CMD_PLAY_CLOSING: PlayClosing(); return 0;
    case ID_CMD_PLAY_ENDING: PlayEnding(); return 0;
    default: return 1;
    }
}

void CStartEndView::OnActivateView(bool activate) {
    if (activate)
        m_host.HideSlotsExcept(LAYOUT_ROOT_LAYOUT, kKeepSlot);
    else
        m_host.ClearStill();
}

// Asks for the quit at most once, as the flag is cleared afterwards. PlayEnding clears it
// beforehand, so a frame closed after an ending does not quit from here.
bool CStartEndView::CanCloseFrame() {
    if (m_quitOnClose) {
        m_host.RequestQuit();
        m_quitOnClose = false;
    }
    return true;
}

// A button released without a press seen since the last reset is no click, so the release of a
// press made before the still cannot skip it.
bool CStartEndView::IsClick(int message) {
    if (message == IStartEndHost::MSG_LBUTTONDOWN) {
        m_buttonDown = true;
        return false;
    }
    return message == IStartEndHost::MSG_LBUTTONUP && m_buttonDown;
}

// A click leaves at once and the remaining fade steps are not run.
bool CStartEndView::RunFade(bool in, int32_t stepMs, int32_t steps) {
    m_host.BeginFade(in, stepMs, steps);
    while (m_host.StepFade()) {
        if (IsClick(m_host.TakeMessage(true)))
            return true;
    }
    return false;
}

// A skip during the fade in or the hold returns without the fade out.
bool CStartEndView::ShowStill(int32_t picture, uint32_t holdMs, int32_t inMs, int32_t inSteps, int32_t outMs,
                              int32_t outSteps) {
    m_buttonDown = false;
    m_host.ShowStillPicture(picture);
    if (RunFade(true, inMs, inSteps))
        return true;
    m_waiting = true;
    const uint64_t start = m_host.NowMilliseconds();
    while (m_host.NowMilliseconds() - start < holdMs) {
        // Messages are taken here without being dispatched, unlike in the fades.
        if (IsClick(m_host.TakeMessage(false))) {
            m_waiting = false;
            return true;
        }
    }
    m_waiting = false;
    return RunFade(false, outMs, outSteps);
}

// The title screen must have returned before it is closed, and the fade out runs only for result
// 1, while the screen is still there.
void CStartEndView::ShowTitleScreen() {
    m_host.StopSe(-1, 100);
    m_host.PlayBgm(0, true);
    OnActivateView(true);
    if (m_host.RunTitleScreen() == 1)
        m_host.FadeViewOut(50, 10);
    m_host.CloseTitleScreen();
    m_host.PostCommand(ID_CMD_VIEW_TITLE);
    m_host.SetTitleRunning(true);
}

void CStartEndView::PlayOpening() {
    m_buttonDown = false;
    if (m_host.IsMinimised())
        m_host.RestoreWindow();
    // A click skips just the still it falls on, so the next picture follows.
    for (int32_t picture : {133, 134, 137})
        ShowStill(picture, 2000, kFadeStepMs, kFadeSteps, kFadeStepMs, kFadeSteps);
    // These two belong together: skipping 135 leaves out 136 as well.
    if (!ShowStill(135, 1000, kFadeStepMs, kFadeSteps, kFadeStepMs, kFadeSteps))
        ShowStill(136, 1000, kFadeStepMs, kFadeSteps, kFadeStepMs, kFadeSteps);
    ShowTitleScreen();
}

void CStartEndView::ShowClosingStill(bool keepCloseEnabled) {
    m_host.HideSlotsExcept(LAYOUT_ROOT_LAYOUT, -1);
    m_host.ShowClosingPicture();
    if (!keepCloseEnabled)
        m_host.EnableCloseBox(false);
    m_buttonDown = false;
    // The result is ignored: a click only cuts the fade short, and the hold follows anyway.
    RunFade(true, kFadeStepMs, kFadeSteps);
    // The hold cannot be skipped; messages are still answered meanwhile.
    const uint64_t start = m_host.NowMilliseconds();
    while (m_host.NowMilliseconds() - start < kClosingHoldMs)
        m_host.TakeMessage(true);
    RunFade(false, kFadeStepMs, kFadeSteps);
}

void CStartEndView::PlayClosing() {
    m_buttonDown = false;
    m_host.StopBgm(1000);
    m_host.StopSe(-1, 100);
    // A minimised window gets no still and closes straight away.
    if (!m_host.IsMinimised()) {
        ShowClosingStill(false);
        // ShowClosingStill(false) switched the close box off for the length of the still.
        m_host.EnableCloseBox(true);
    }
    m_host.PostClose();
}

void CStartEndView::PlayEnding() {
    m_buttonDown = false;
    if (m_host.IsMinimised())
        m_host.RestoreWindow();
    m_waiting = false;
    m_quitOnClose = false;
    ShowClosingStill(true);
    ShowTitleScreen();
}
