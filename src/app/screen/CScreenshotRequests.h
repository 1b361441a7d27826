#pragma once
#include <atomic>
#include <cstdint>

// The screenshot requests: the Print Screen key, Ctrl+T while the tweet button shows, and the tweet
// overlay's button. One key press gives one shot: after a shot the keys must all be released before the
// next. Each flag is written by one side and consumed by the other, so plain atomics do without a lock.
class CScreenshotRequests {
public:
    // Keyboard usage codes and modifier bits the keys are read with.
    static constexpr int kKeyT = 23;
    static constexpr int kKeyPrintScreen = 70;
    static constexpr uint8_t kLeftCtrl = 0x01;
    static constexpr uint8_t kRightCtrl = 0x10;

    // The overlay's screenshot button.
    void Request();
    // The keys' counters (1: pressed since the last poll) and modifier bits.
    void CheckKeys(const uint8_t (&keyCounters)[256], uint8_t modifierBits, bool tweetButtonShown);
    bool IsPending() const { return m_request.load() || m_tweetRequest.load(); }
    // Render thread: whether a shot is due now; tweet tells whether it was asked for posting.
    bool TakePending(bool* tweet);
    // Render thread, after the shot was written: the tweet overlay's shot exists.
    void NoteTweetShotTaken() { m_tweetTaken.store(true); }
    bool IsTweetScreenshotTaken() const { return m_tweetTaken.load(); }
    void ClearTweetScreenshotTaken() { m_tweetTaken.store(false); }

private:
    std::atomic<bool> m_request{false};
    std::atomic<bool> m_tweetRequest{false};
    std::atomic<bool> m_tweetTaken{false};
    std::atomic<bool> m_armed{true};
};
