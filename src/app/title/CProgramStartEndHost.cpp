/*
 * Turns the start and end sequence's requests into calls on the screen manager, the sound service,
 * the view and the main window. TakeMessage is its message pump and also sets the pace when
 * nothing is waiting. The title dialog is the one longer-lived state: RunTitleScreen creates it
 * and normally leaves it in m_title until CloseTitleScreen lets it go. Requests that find no view,
 * application or window do nothing or report false.
 */
#include "app/title/CProgramStartEndHost.h"

#include "app/program/CMainWindow.h"
#include "app/program/COrvikApp.h"
#include "app/program/COrvikDoc.h"
#include "app/screen/CScreenManager.h"
#include "app/util/Clock.h"
#include "app/screen/LayoutSlots.h"
#include "app/program/MainLoop.h"
#include "orvik_plume/CBaseView.h"
#include "sound/IGameSoundService.h"

#include <exception>

namespace {

constexpr const char* kStillPane = "IMG";
constexpr uint32_t kClosingPicture = 148;
constexpr uint32_t kEmptyPicture = 491;

// Looked up afresh on each call, so no window pointer is kept that could outlive the window.
CMainWindow* MainWindow() { return GetApp() != nullptr ? GetApp()->GetMainWindow() : nullptr; }

}  // namespace

void CProgramStartEndHost::ShowStillPicture(int32_t picture) {
    // The picture is set before the slot is shown, so the previous still does not appear first.
    m_screens.SetPaneTextureById(LAYOUT_STARTEND, kStillPane, static_cast<uint32_t>(picture));
    m_screens.ShowLayout(LAYOUT_STARTEND, true, false);
}

void CProgramStartEndHost::ShowClosingPicture() {
    // The closing still is a picture of the archive, not a resource texture.
    m_screens.SetPaneClosingPicture(LAYOUT_STARTEND, kStillPane, kClosingPicture);
    m_screens.ShowLayout(LAYOUT_STARTEND, true, false);
}

// A value that is no slot number keeps nothing: (5, -1) hides every visible slot but 5. Slots
// already hidden are passed over.
void CProgramStartEndHost::HideSlotsExcept(int32_t keep1, int32_t keep2) {
    for (int32_t slot = 0; slot < LAYOUT_COUNT; ++slot) {
        if (slot != keep1 && slot != keep2 && m_screens.IsLayoutVisible(slot))
            m_screens.ShowLayout(slot, false, false);
    }
}

void CProgramStartEndHost::ClearStill() {
    // Emptied as well as hidden, so the old still is not left on the pane for the next time the
    // slot is shown.
    m_screens.SetPaneTextureById(LAYOUT_STARTEND, kStillPane, kEmptyPicture);
    m_screens.ShowLayout(LAYOUT_STARTEND, false, false);
}

void CProgramStartEndHost::BeginFade(bool in, int32_t stepMs, int32_t steps) {
    if (m_view != nullptr)
        m_view->BeginFade(in, static_cast<uint32_t>(stepMs), static_cast<uint32_t>(steps));
}

// Without a view this reports false, the same answer as a view whose StepFade returns false.
bool CProgramStartEndHost::StepFade() { return m_view != nullptr && m_view->StepFade(); }

// Handles at most one message a call. A missing or destroyed window takes the same path as an
// empty queue, so a caller looping on this still waits a frame each time instead of spinning.
IStartEndHost::EMessage CProgramStartEndHost::TakeMessage(bool dispatch) {
    CMainWindow* window = MainWindow();
    platform::window::Message message;
    if (window == nullptr || window->IsDestroyed() || !window->PeekMessage(&message, true)) {
        // Nothing waiting: one frame passes before the next look, paced as the main loop's frames are (so a
        // run driven frame by frame drives these too).
        if (COrvikApp* app = GetApp())
            app->Pacer().WaitForNextFrame();
        else
            m_screens.WaitForPresentedFrame();
        return MSG_NONE;
    }
    // The kind returned below does not depend on this: with dispatch false the caller still learns
    // of a click, but the window does not handle it. The message is a local copy, so it stays
    // readable whatever the handlers do.
    if (dispatch)
        window->Dispatch(message);
    switch (message.message) {
    case platform::window::WM_LBUTTONDOWN: return MSG_LBUTTONDOWN;
    case platform::window::WM_LBUTTONUP: return MSG_LBUTTONUP;
    default: return MSG_OTHER;
    }
}

uint64_t CProgramStartEndHost::NowMilliseconds() { return GetTickMilliseconds(); }

bool CProgramStartEndHost::IsMinimised() {
    CMainWindow* window = MainWindow();
    return window != nullptr && window->IsMinimized();
}

void CProgramStartEndHost::RestoreWindow() {
    if (CMainWindow* window = MainWindow())
        window->RestoreAndRaise();
}

void CProgramStartEndHost::EnableCloseBox(bool enable) {
    if (CMainWindow* window = MainWindow())
        window->EnableClose(enable);
}

// Posted rather than handled here, so the close is dealt with when the message is taken from the
// queue, not inside this call.
void CProgramStartEndHost::PostClose() {
    if (CMainWindow* window = MainWindow())
        window->Post(platform::window::WM_CLOSE);
}

void CProgramStartEndHost::StopSe(int32_t id, int32_t fadeMs) { m_sound.StopSe(id, fadeMs); }
void CProgramStartEndHost::PlayBgm(int32_t music, bool loop) { m_sound.PlayBgm(music, loop, false); }
void CProgramStartEndHost::StopBgm(int32_t fadeMs) { m_sound.StopBgm(fadeMs); }

// On a normal return the dialog stays in m_title, still shown, so the view can fade out over it;
// CloseTitleScreen must follow.
int CProgramStartEndHost::RunTitleScreen() {
    m_title = std::make_unique<CDlgTitle>();
    // A quit unwinds out of the dialog's loop: the screen goes with it (its destructor leaves the modal count).
    struct SStartEndTitleGuard {
        std::unique_ptr<CDlgTitle>& title;
        // The count on entry is the baseline: only a higher one in the destructor means an
        // exception is leaving this call. Entered with 0, a quit makes it 1 and the dialog is
        // dropped; a plain return leaves it 0 and the dialog stays.
        const int unwinding = std::uncaught_exceptions();
        ~SStartEndTitleGuard() {
            if (std::uncaught_exceptions() > unwinding)
                title.reset();
        }
    } guard{m_title};
    return m_title->RunUntilStopped();
}

// Harmless to call twice, or after a quit has dropped the dialog: m_title is then null.
void CProgramStartEndHost::CloseTitleScreen() {
    if (m_title == nullptr)
        return;
    // A screen whose loop has already closed it (it would not open) is only let go.
    if (m_title->IsCounted())
        m_title->CloseWithFade();
    // Comes last, since CloseWithFade still runs on the dialog.
    m_title.reset();
}

void CProgramStartEndHost::FadeViewOut(int32_t ms, int32_t steps) {
    if (m_view != nullptr)
        m_view->FadeOut(static_cast<uint32_t>(ms), static_cast<uint32_t>(steps));
}

// The leading colons reach the global function; the bare name would find this method, which takes
// one argument.
void CProgramStartEndHost::PostCommand(uint32_t id) { ::PostCommand(id, 0); }

void CProgramStartEndHost::SetTitleRunning(bool running) {
    if (GetApp() != nullptr)
        GetApp()->SetTitleRunning(running);
}

void CProgramStartEndHost::RequestQuit() {
    // The document is tested apart from the application, as either may be absent; the request is
    // then dropped.
    if (GetApp() != nullptr && GetApp()->GetDocument() != nullptr)
        GetApp()->GetDocument()->RequestQuit(true);
}
