// How long a frame lasts where presents do not wait for the display: one of the display's refreshes, the 60 Hz
// frame when the display gives no rate or one out of reason.
#include "app/screen/CScreenManager.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FramePace, FollowsTheDisplaysRefreshRate) {
    const struct {
        float hertz;
        int milliseconds;
    } cases[] = {
        {60.0f, 16}, {59.94f, 16}, {75.0f, 13}, {144.0f, 6}, {30.0f, 33}, {50.0f, 20},
        // Not given, or not a display's rate: the 60 Hz frame.
        {0.0f, 16}, {-60.0f, 16}, {1.0f, 16}, {10000.0f, 16}, {std::nanf(""), 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CScreenManager::FramePaceForRefreshRate(c.hertz).count(), c.milliseconds) << c.hertz << " Hz";
    EXPECT_EQ(CScreenManager::FramePaceForRefreshRate(0.0f), CScreenManager::kFramePace);
}
