// The restless user's pace: given the program's frames, he acts only once the program has run a few of them
// since his last action, and a look he waits through is no look spent (the run's looks count his actions).
#include "CRestlessUser.h"

#include "app/screen/CScreenManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

int Lines(const std::string& text) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        ++count;
    return count;
}

TEST(RestlessPacing, HeActsOnlyOnceTheProgramHasRunFramesSinceHisLastAction) {
    // No program runs: nothing shows, and his input goes nowhere. The frames are the test's to turn.
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    CRestlessUser user(screens, 65u, 300);
    std::optional<uint64_t> frames;
    user.SetMainFrames([&frames] { return frames; });
    constexpr uint64_t kPace = CRestlessUser::kFramesPerAction;
    struct Step {
        std::optional<uint64_t> frames;  // as the main thread's count reads at this look; none while it is busy
        bool acts;
    };
    const Step steps[] = {
        {std::nullopt, false},  // the frames cannot be read: he waits
        {0, true},              // the first look acts at once
        {0, false},             // no frame since: he waits, however often he looks
        {0, false},
        {std::nullopt, false},
        {kPace - 1, false},  // not yet enough
        {kPace, true},       // enough
        {kPace, false},
        {kPace + 100, true},  // a long stall of his own: one action, not a burst to catch up
        {kPace + 100, false},
        {kPace + 101, false},
        {2 * kPace + 99, false},
        {2 * kPace + 100, true},
    };
    int looks = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        frames = steps[i].frames;
        const std::string before = user.RecentActions();
        EXPECT_EQ(user.Look(1, false), steps[i].acts) << "step " << i;
        if (steps[i].acts)
            ++looks;
        EXPECT_EQ(user.Looks(), looks) << "step " << i;
        // A look waited through does nothing at all; a look taken does at least one thing.
        if (steps[i].acts)
            EXPECT_GT(Lines(user.RecentActions()), Lines(before)) << "step " << i;
        else
            EXPECT_EQ(user.RecentActions(), before) << "step " << i;
    }
}

TEST(RestlessPacing, WithoutTheProgramsFramesEachLookActs) {
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
    CRestlessUser user(screens, 7u, 300);
    for (int look = 1; look <= 3; ++look) {
        EXPECT_TRUE(user.Look(1, false));
        EXPECT_EQ(user.Looks(), look);
    }
}

}  // namespace
