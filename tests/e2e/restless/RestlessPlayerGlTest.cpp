// The whole program from start-up under a restless user: 250 looks of random but valid input (clicks
// on what shows, right clicks, keys, keypad digits, text, wheel turns, drags) from a fixed seed each, then the
// program's own exit. His first episode is a new game at war, so that the short run reaches a battle. A crash
// or a sanitizer's report ends the test program; a screen no input leaves, records the editor's checks refuse or
// a program that will not end fail the run with the seed and the last actions. The longer run is the program
// kv_restless_player (--frames, --seed, --war-first).
#include "RestlessRun.h"

#include "app/screen/LayoutSlots.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class RestlessPlayer : public testing::TestWithParam<uint32_t> {};

TEST_P(RestlessPlayer, RandomInputBreaksNothingAndTheProgramEndsThroughItsOwnExit) {
    test_support::ScopedUserHome home;
    SRestlessOptions options;
    options.seed = GetParam();
    options.looks = 250;
    options.warFirst = true;
    const SRestlessResult result = RunRestless(options, stdout);
    EXPECT_TRUE(result.passed) << "seed " << options.seed << ": " << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // The user met the program: its title menu showed and took his input.
    EXPECT_TRUE(result.slotsSeen.contains(LAYOUT_TITLE_MENU)) << "seed " << options.seed;
    // ...and his random orders took an army into a battle on the battle map.
    EXPECT_GT(result.battlesEntered, 0) << "seed " << options.seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessPlayer, testing::Values(20261216u, 65u));

}  // namespace
