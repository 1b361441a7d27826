// The whole program from start-up under a restless user: 250 looks of random but valid input (clicks
// on what shows, right clicks, keys, keypad digits, text, wheel turns, drags) from a fixed seed each, then the
// program's own exit (up to 500 if he has not entered a battle by then). His first game is a war episode, so
// that the short run reaches a battle; one seed's run
// makes a short editor visit first, so that it sees the title, the editor, the overlay, the command screens
// and a battle. A crash
// or a sanitizer's report ends the test program; a screen no input leaves, records the editor's checks refuse,
// a presented frame that differs from a whole redraw of its screens (checked once the screens hold still after
// each change of what shows, and each month) or a program that will not end fail the run with the seed and the
// last actions. The longer run is the program
// kv_restless_player (--frames, --seed, --war-first).
#include "RestlessRun.h"

#include "app/screen/LayoutSlots.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

// The seed, and whether the run visits the editor before its war.
class RestlessPlayer : public testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(RestlessPlayer, RandomInputBreaksNothingAndTheProgramEndsThroughItsOwnExit) {
    test_support::ScopedUserHome home;
    SRestlessOptions options;
    options.seed = std::get<0>(GetParam());
    options.looks = 250;
    options.looksForABattle = 500;
    options.warFirst = true;
    options.editorFirst = std::get<1>(GetParam());
    options.checkFrames = true;
    const SRestlessResult result = RunRestless(options, stdout);
    EXPECT_TRUE(result.passed) << "seed " << options.seed << ": " << result.failure;
    EXPECT_EQ(result.exitCode, 0);
    // The user met the program: its title menu showed and took his input...
    EXPECT_TRUE(result.slotsSeen.contains(LAYOUT_TITLE_MENU)) << "seed " << options.seed;
    if (options.editorFirst) {
        // ...he went through the editor, and one of the overlay's windows (the tweets, the help) opened...
        EXPECT_GT(result.editorVisits, 0) << "seed " << options.seed;
        EXPECT_TRUE(std::any_of(result.slotsSeen.begin(), result.slotsSeen.end(), [](const auto& seen) {
            return (seen.first >= LAYOUT_TWITTER_POST && seen.first <= LAYOUT_TWITTER_YESNO_SAFE) ||
                   seen.first == LAYOUT_GAME_HELP;
        })) << "seed " << options.seed;
    }
    // ...a game's command screens took his orders, and they took an army into a battle on the battle map.
    EXPECT_TRUE(result.slotsSeen.contains(LAYOUT_MAINCOMMAND_NEW)) << "seed " << options.seed;
    EXPECT_GT(result.battlesEntered, 0) << "seed " << options.seed;
    EXPECT_GT(result.frameChecks, 0) << "seed " << options.seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessPlayer,
                         testing::Values(std::make_tuple(20261216u, true), std::make_tuple(7u, false)));

}  // namespace
