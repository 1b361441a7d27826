/*
 * Decides when the tweet overlay is on screen and passes its button presses to the functions given
 * at construction. The screens' wish and a count of suspensions are kept apart from what is really
 * shown, so a dialog can hide the overlay without losing the wish. Apply brings the layout in line
 * with the result.
 */
#include "twitter/CTweetButtonManager.h"

#include "orvik_plume/CommonTutorialDialog.h"
#include "twitter/CDlgTweetButton.h"

#include <utility>

CTweetButtonManager::CTweetButtonManager(SActions actions) : m_actions(std::move(actions)) {}

// Defined here because destroying the unique_ptr needs the complete CDlgTweetButton, which the
// header only declares.
CTweetButtonManager::~CTweetButtonManager() = default;

void CTweetButtonManager::CreateOverlay() {
    if (m_overlay)
        return;
    auto overlay = std::make_unique<CDlgTweetButton>(*this);
    // Ownership is taken only after a successful start, so a failure leaves no overlay and a later
    // call can try again.
    if (!overlay->Start())
        return;
    m_overlay = std::move(overlay);
    m_shown = false;
}

void CTweetButtonManager::CloseOverlay() {
    if (!m_overlay)
        return;
    m_overlay->CloseImmediately();
    m_overlay.reset();
    m_shown = false;
}

void CTweetButtonManager::Apply(bool show) {
    if (show == m_shown.load())
        return;
    // Stored before the callback, so code reached from showLayout already sees the new state.
    m_shown.store(show);
    if (m_actions.showLayout)
        m_actions.showLayout(show);
}

void CTweetButtonManager::ShowButton(bool show) {
    m_wanted = show;
    if (m_suspended == 0)
        Apply(show);
}

// Suspensions nest: after two hides the first release only lowers the count to 1, and the second
// applies the last wish. A release without a hide does nothing.
void CTweetButtonManager::SuspendButton(bool hide) {
    if (hide) {
        ++m_suspended;
        Apply(false);
    } else if (m_suspended > 0 && --m_suspended == 0) {
        Apply(m_wanted);
    }
}

STweetOverlayContext CTweetButtonManager::Context() const {
    STweetOverlayContext context = m_actions.context ? m_actions.context() : STweetOverlayContext();
    // The tips switch overrides whatever the context function filled in.
    context.tipsOn = GetTipsSwitch();
    return context;
}

void CTweetButtonManager::StepOverlay() {
    // A nested frame pump inside one of the overlay's own dialogs finds it hidden.
    if (!m_overlay || !m_shown.load() || m_running)
        return;
    m_running = true;
    m_overlay->StepFrame();
    m_running = false;
}

// The overlay is hidden before the cover goes up and returns only after the cover is gone.
void CTweetButtonManager::RunCovered(const std::function<void()>& run) {
    SuspendButton(true);
    if (m_actions.cover)
        m_actions.cover(true);
    run();
    if (m_actions.cover)
        m_actions.cover(false);
    SuspendButton(false);
}

void CTweetButtonManager::Tweet(bool withNewestPicture) {
    if (m_actions.tweet)
        RunCovered([&] { m_actions.tweet(withNewestPicture); });
}

void CTweetButtonManager::ShowPictureList() {
    if (m_actions.pictureList)
        RunCovered([&] { m_actions.pictureList(); });
}

void CTweetButtonManager::RequestCapture() {
    if (m_actions.requestScreenshot)
        m_actions.requestScreenshot();
}

void CTweetButtonManager::ClearCaptureDone() {
    if (m_actions.clearCaptureDone)
        m_actions.clearCaptureDone();
}

void CTweetButtonManager::RunMenu() {
    if (m_actions.menu)
        m_actions.menu(Context().viewKind);
}

void CTweetButtonManager::ShowHelp() {
    const int topic = Context().helpTopic;
    // Checked before suspending, so a view without a help topic does not make the overlay flicker.
    if (topic < 0 || topic >= kTweetHelpTopicCount || !m_actions.help)
        return;
    SuspendButton(true);
    m_actions.help(topic);
    SuspendButton(false);
}

void CTweetButtonManager::ToggleTips() {
    // Switching the tips off also hides a tip that is showing.
    ToggleTipsSwitch();
}
