// The session's requests run off the calling thread: the caller's wait keeps going meanwhile, a request
// that finishes ends it with the request's own answer, and one the user leaves is cancelled and joined at
// once, its call failing as left.
#include "twitter/CBackgroundTwitterSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A session whose requests wait until released or cancelled, noting the thread they ran on.
class HoldingSession : public ITwitterSession {
public:
    std::atomic<bool> released{false};
    std::atomic<bool> cancelled{false};
    std::thread::id ranOn;

    bool ReadTokenFile() override { return true; }
    void CreateClient() override {}
    void DestroyClient() override {}
    int SignIn() override { return Hold(kSignInVerified, kSignInFailed); }
    bool OpenAuthorizePage() override { return true; }
    bool SetPin(const char*) override { return true; }
    bool RequestAccessToken() override { return Hold(0, 1) != 0; }
    int PostText(const char*) override { return Hold(kPostDuplicate, kPostFailed); }
    int PostWithPictures(const char*, const std::string[], const uint64_t[], int) override {
        return Hold(kPosted, kPostFailed);
    }
    void DeleteTokenFile() override {}
    void Cancel() override { cancelled = true; }
    EFailure LastFailure() const override { return cancelled ? EFailure::kCancelled : EFailure::kUnreachable; }

private:
    int Hold(int answered, int failed) {
        ranOn = std::this_thread::get_id();
        // Bounded: a test that fails must still end.
        for (int i = 0; i < 5000 && !released && !cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return cancelled ? failed : answered;
    }
};

TEST(BackgroundTwitterSessionTest, TheCallersWaitRunsWhileTheRequestWaitsAndEndsWithItsAnswer) {
    HoldingSession inner;
    int waits = 0;
    CBackgroundTwitterSession session(inner, [&](const std::function<bool()>& finished) {
        // The caller's frames: the request is released after a few of them.
        while (!finished()) {
            if (++waits == 5)
                inner.released = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    });
    EXPECT_EQ(session.PostText("hello"), ITwitterSession::kPostDuplicate);
    EXPECT_GE(waits, 5);
    EXPECT_NE(inner.ranOn, std::this_thread::get_id());
    EXPECT_FALSE(inner.cancelled);
    EXPECT_EQ(session.LastFailure(), ITwitterSession::EFailure::kUnreachable) << "the session's own word";
}

TEST(BackgroundTwitterSessionTest, ARequestTheUserLeavesIsCancelledAndFailsAsLeft) {
    HoldingSession inner;
    CBackgroundTwitterSession session(inner, [](const std::function<bool()>& finished) {
        for (int i = 0; i < 3 && !finished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session.SignIn(), ITwitterSession::kSignInFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(inner.cancelled);
    EXPECT_EQ(session.LastFailure(), ITwitterSession::EFailure::kCancelled);
}

// The program unwinds out of its frames (the window closed, back to the title) while a request waits: the
// request is cancelled and its worker joined before the unwinding passes on, the program goes on living.
TEST(BackgroundTwitterSessionTest, AWaitThatUnwindsCancelsAndJoinsTheRequestBeforeItPassesOn) {
    struct SUnwind {};
    HoldingSession inner;
    CBackgroundTwitterSession session(inner, [](const std::function<bool()>&) -> bool { throw SUnwind{}; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(session.PostWithPictures("hello", nullptr, nullptr, 0), SUnwind);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(inner.cancelled);
}

}  // namespace
