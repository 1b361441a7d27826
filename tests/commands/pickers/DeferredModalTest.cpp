/*
 * Counts how often a callback handed to CDeferredModal runs as frames are stepped: not on the
 * first four, once on the fifth, and not again until Restart begins the count afresh.
 */
#include "commands/pickers/CDeferredModal.h"

#include <gtest/gtest.h>

namespace {

TEST(DeferredModal, RunsOnceOnTheFifthFrameAndAgainAfterARestart) {
    int runs = 0;
    commands::CDeferredModal modal([&] { ++runs; });
    for (int frame = 1; frame <= 4; ++frame)
        EXPECT_FALSE(modal.OnFrame()) << frame;
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(modal.OnFrame());
    EXPECT_EQ(runs, 1);
    for (int frame = 6; frame <= 50; ++frame)
        EXPECT_FALSE(modal.OnFrame());
    EXPECT_EQ(runs, 1);
    modal.Restart();
    for (int frame = 1; frame <= 5; ++frame)
        modal.OnFrame();
    EXPECT_EQ(runs, 2);
}

}  // namespace
