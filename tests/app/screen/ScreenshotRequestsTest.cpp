/*
 * Checks how polled key counters and direct calls turn into screenshot requests. A poll goes in
 * through CheckKeys, and TakePending hands out the waiting request once, with a flag that tells a
 * tweet shot from a plain one. After a shot by key, a poll with no key down is needed before keys
 * can ask again.
 */
#include "app/screen/CScreenshotRequests.h"

#include <gtest/gtest.h>

namespace {

struct Keys {
    uint8_t counters[256] = {};
    uint8_t modifiers = 0;
};

// Polls with a key held: its counter is 1 on the poll it went down, then counts up.
int ShotsWhileHolding(CScreenshotRequests& requests, int key, int polls, uint8_t modifiers, bool tweetButton) {
    Keys keys;
    keys.modifiers = modifiers;
    int shots = 0;
    for (int poll = 0; poll < polls; ++poll) {
        // Five polls give the counters 1 to 5. The counter is one byte, so a hold of 256 polls
        // would wrap to 0 and read as released.
        keys.counters[key] = static_cast<uint8_t>(poll + 1);
        requests.CheckKeys(keys.counters, keys.modifiers, tweetButton);
        bool tweet = false;
        // Taking the request on every poll keeps it from blocking the next one, so a repeat from a
        // held key would be counted.
        shots += requests.TakePending(&tweet) ? 1 : 0;
    }
    return shots;
}

void Release(CScreenshotRequests& requests) {
    const Keys none;
    requests.CheckKeys(none.counters, 0, false);
}

}  // namespace

TEST(ScreenshotRequestsTest, OnePressGivesOneShotUntilTheKeysAreReleased) {
    CScreenshotRequests requests;
    EXPECT_EQ(ShotsWhileHolding(requests, CScreenshotRequests::kKeyPrintScreen, 5, 0, false), 1);
    Release(requests);
    EXPECT_EQ(ShotsWhileHolding(requests, CScreenshotRequests::kKeyPrintScreen, 3, 0, false), 1);
}

TEST(ScreenshotRequestsTest, CtrlTTakesATweetShotOnlyWhileTheButtonShows) {
    CScreenshotRequests requests;
    EXPECT_EQ(ShotsWhileHolding(requests, CScreenshotRequests::kKeyT, 1, CScreenshotRequests::kLeftCtrl, false), 0);
    EXPECT_EQ(ShotsWhileHolding(requests, CScreenshotRequests::kKeyT, 1, 0, true), 0);
    // Still armed: Print Screen right after works.
    EXPECT_EQ(ShotsWhileHolding(requests, CScreenshotRequests::kKeyPrintScreen, 1, 0, false), 1);
    Release(requests);
    Keys keys;
    keys.counters[CScreenshotRequests::kKeyT] = 1;
    requests.CheckKeys(keys.counters, CScreenshotRequests::kRightCtrl, true);
    bool tweet = false;
    ASSERT_TRUE(requests.TakePending(&tweet));
    EXPECT_TRUE(tweet);
    // Taking the request does not set the mark; only NoteTweetShotTaken does.
    EXPECT_FALSE(requests.IsTweetScreenshotTaken());
    requests.NoteTweetShotTaken();
    EXPECT_TRUE(requests.IsTweetScreenshotTaken());
    requests.ClearTweetScreenshotTaken();
    EXPECT_FALSE(requests.IsTweetScreenshotTaken());
}

TEST(ScreenshotRequestsTest, TheOverlaysButtonAsksAtOnceAndKeysWaitForIt) {
    CScreenshotRequests requests;
    requests.Request();
    EXPECT_TRUE(requests.IsPending());
    // While a request waits the keys are not read.
    Keys keys;
    keys.counters[CScreenshotRequests::kKeyPrintScreen] = 1;
    requests.CheckKeys(keys.counters, 0, false);
    // Starts as true to prove that TakePending writes the flag for a plain shot too.
    bool tweet = true;
    EXPECT_TRUE(requests.TakePending(&tweet));
    EXPECT_FALSE(tweet);
    EXPECT_FALSE(requests.TakePending(&tweet));
}
