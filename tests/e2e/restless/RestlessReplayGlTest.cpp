// A restless run replays from its seed: the program is driven frame by frame from its main thread, its clock
// moves with its frames, the render thread draws only the frames let through, and the user looks and acts
// between two frames, so two runs of one seed see the same screens and do the same things through the short
// run's looks (the title, the editor, a new game's screens, its months and a battle), even when the second
// shares the machine with busy threads. Its four runs take long: CI's steps leave it out, and check two
// processes of one seed instead (RestlessProcessReplayGlTest).
#include "RestlessRun.h"

#include "app/screen/LayoutSlots.h"
#include "support/BusyThreads.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

SRestlessResult RunOnMachine(const SRestlessOptions& options, bool loaded) {
    test_support::ScopedUserHome home;
    std::optional<test_support::CBusyThreads> load;
    // Two threads that never wait take most of what the run's own threads would get on a small machine.
    if (loaded)
        load.emplace(2u);
    return RunRestless(options, stdout);
}

// The actions from the title's menu's first showing on, without the look numbers (which count the
// start-up's looks).
std::vector<std::string> WalkFromTitle(const std::vector<std::string>& actions) {
    std::vector<std::string> walk;
    bool begun = false;
    for (const std::string& line : actions) {
        begun = begun || line.find("his walk begins") != std::string::npos;
        if (begun)
            walk.push_back(line.substr(line.find('[')));
    }
    return walk;
}

void CompareWalks(const std::vector<std::string>& quiet, const std::vector<std::string>& loaded) {
    const size_t common = std::min(quiet.size(), loaded.size());
    const auto differ = std::mismatch(quiet.begin(), quiet.begin() + static_cast<std::ptrdiff_t>(common), loaded.begin());
    const auto parted = static_cast<size_t>(differ.first - quiet.begin());
    if (parted == common && quiet.size() == loaded.size())
        return;
    std::string context;
    for (size_t i = parted >= 5 ? parted - 5 : 0; i < std::min(parted + 3, common); ++i)
        context += "  quiet:  " + quiet[i] + "\n  loaded: " + loaded[i] + "\n";
    ADD_FAILURE() << "the runs part at action " << parted << " of " << quiet.size() << " and " << loaded.size()
                  << ":\n"
                  << context;
}

// The short run's seeds and looks (RestlessPlayerGlTest): the seed, and whether the run visits the editor
// before its war.
class RestlessReplay : public testing::TestWithParam<std::tuple<uint32_t, bool>> {};

TEST_P(RestlessReplay, TwoRunsOfOneSeedDoTheSameOnAQuietAndOnALoadedMachine) {
    SRestlessOptions options;
    options.seed = std::get<0>(GetParam());
    options.looks = 250;
    options.warFirst = true;
    options.editorFirst = std::get<1>(GetParam());
    const SRestlessResult quiet = RunOnMachine(options, false);
    const SRestlessResult loaded = RunOnMachine(options, true);
    ASSERT_TRUE(quiet.passed) << quiet.failure;
    ASSERT_TRUE(loaded.passed) << loaded.failure;
    EXPECT_EQ(quiet.renderFramesForced, 0u);
    EXPECT_EQ(loaded.renderFramesForced, 0u);
    // The walk reached a game's command view and went on in it, so the months' waits and messages are in it.
    EXPECT_TRUE(quiet.slotsSeen.contains(LAYOUT_MAINCOMMAND_NEW));
    EXPECT_GT(quiet.gamesStarted, 0);
    // The same actions on the same screens, look by look from the title's menu on (the start-up's loading
    // takes the machine's time); the first that differs is shown with what led to it.
    const std::vector<std::string> quietWalk = WalkFromTitle(quiet.actions);
    const std::vector<std::string> loadedWalk = WalkFromTitle(loaded.actions);
    ASSERT_GT(quietWalk.size(), 200u);
    CompareWalks(quietWalk, loadedWalk);
    // The screens he saw at each look too (a minute apart: the dates of his screenshots among them).
    EXPECT_EQ(quiet.walkDigest, loaded.walkDigest);
    EXPECT_EQ(quiet.battleDaysPlayed, loaded.battleDaysPlayed);
}

INSTANTIATE_TEST_SUITE_P(ShortRun, RestlessReplay,
                         testing::Values(std::make_tuple(20261216u, true), std::make_tuple(7u, false)));

}  // namespace
