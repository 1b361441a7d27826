// The war result screen's own close: the message time counted in the clock's full 64 bits, the wait for
// the result music only with effects on outside fast mode, and the text box's height.
#include "commands/war/WarEndClock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using commands::CWarEndClock;
using commands::SWarEndCloseRule;

// Each row opens a fresh clock at one time and asks at another whether the screen may close.
// Without the wait for music the limit is inclusive: opened at 1000 with a 1500 ms message time,
// 2499 keeps the screen open and 2500 closes it. With the wait on, only the playing flag decides,
// so 999999 stays open while 1001 closes.
TEST(WarEndClock, ClosesWhenTheMessageTimeHasPassedOrTheMusicStopped) {
    struct SCase {
        const char* name;
        int64_t opened;
        int64_t now;
        bool waitForMusic;
        bool playing;
        bool closes;
    };
    constexpr int64_t kLongUptime = 5'000'000'000;  // 58 days of uptime: past 2^32 ms
    const SCase cases[] = {
        {"before the message time", 1000, 2499, false, false, false},
        {"at the message time", 1000, 2500, false, false, true},
        {"a clock below the opening counts from 0", 5000, 1600, false, false, true},
        {"past 2^31 ms: just opened", kLongUptime, kLongUptime + 100, false, false, false},
        {"past 2^31 ms: the message time passed", kLongUptime, kLongUptime + 1500, false, false, true},
        {"near 2^31 ms", (int64_t{1} << 31) - 50, (int64_t{1} << 31) + 50, false, false, false},
        {"the music still plays", 1000, 999999, true, true, false},
        {"the music stopped", 1000, 1001, true, false, true},
    };
    const SWarEndCloseRule base{.waitForMusic = false, .messageWaitMs = 1500};
    for (const SCase& c : cases) {
        // A new clock for each row keeps one row's opening time out of the next.
        CWarEndClock clock;
        clock.Open(c.opened);
        SWarEndCloseRule rule = base;
        rule.waitForMusic = c.waitForMusic;
        EXPECT_EQ(clock.TimeUp(c.now, rule, c.playing), c.closes) << c.name;
    }
}

TEST(WarEndClock, WaitsForTheMusicOnlyWithEffectsOnOutsideFastMode) {
    // This is the one combination shown to wait; each line below flips a single argument, so any
    // of the three can call off the wait alone.
    EXPECT_TRUE(commands::WarEndWaitsForMusic(true, false, true));
    EXPECT_FALSE(commands::WarEndWaitsForMusic(false, false, true));
    EXPECT_FALSE(commands::WarEndWaitsForMusic(true, true, true));
    EXPECT_FALSE(commands::WarEndWaitsForMusic(true, false, false));
}

TEST(WarEndClock, TheBoxGrowsThirtyPixelsAFurtherLine) {
    // The height is 50 plus 30 for each line after the first, at 24 units a line rounded up: 25
    // needs two lines and gives 80, 72 needs three and gives 110. Zero still counts as one line.
    EXPECT_EQ(commands::WarEndBoxHeight(0), 50);
    EXPECT_EQ(commands::WarEndBoxHeight(24), 50);
    EXPECT_EQ(commands::WarEndBoxHeight(25), 80);
    EXPECT_EQ(commands::WarEndBoxHeight(48), 80);
    EXPECT_EQ(commands::WarEndBoxHeight(72), 110);
}

}  // namespace
