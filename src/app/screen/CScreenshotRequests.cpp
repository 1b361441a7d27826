/*
 * Turns key presses and overlay requests into flags that wait until TakePending consumes them,
 * with an arming flag between one key shot and the next.
 */
#include "app/screen/CScreenshotRequests.h"

void CScreenshotRequests::Request() {
    m_request.store(true);
    m_armed.store(false);
}

void CScreenshotRequests::CheckKeys(const uint8_t (&keyCounters)[256], uint8_t modifierBits,
                                    bool tweetButtonShown) {
    if (IsPending())
        return;
    const bool printScreen = keyCounters[kKeyPrintScreen] == 1;
    const bool t = keyCounters[kKeyT] == 1;
    // Only a poll that finds neither counter at 1 arms the keys again.
    if (!printScreen && !t) {
        m_armed.store(true);
        return;
    }
    if (!m_armed.load())
        return;
    if (printScreen) {
        m_request.store(true);
        m_armed.store(false);
    } else if ((modifierBits & (kLeftCtrl | kRightCtrl)) != 0 && tweetButtonShown) {
        m_tweetRequest.store(true);
        m_armed.store(false);
    }
}

bool CScreenshotRequests::TakePending(bool* tweet) {
    *tweet = m_tweetRequest.exchange(false);
    // Both flags are emptied before the result is formed, so two waiting requests give one shot.
    const bool plain = m_request.exchange(false);
    return plain || *tweet;
}
