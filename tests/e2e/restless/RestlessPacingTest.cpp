// The restless user's pace: given the program's frames, he acts only once the program has run a few of them
// since his last action, and a look he waits through is no look spent (the run's looks count his actions).
// What he does from the title on does not hang on how long the program took to start.
#include "CRestlessUser.h"

#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

int Lines(const std::string& text) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        ++count;
    return count;
}

// No program runs: what shows is what the test publishes, and his input goes nowhere.
struct SStillProgram {
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};

    // Shows one slot with the given buttons (each 100 x 40, one under the other, `left` from the window's left),
    // and nothing else.
    void Show(int32_t slot, const std::vector<std::string>& buttons, int32_t left = 500) {
        CShownPanes::SUpdate update;
        std::vector<CShownPanes::SPane> panes;
        int32_t top = 100;
        for (const std::string& name : buttons) {
            panes.push_back({name, SPaneRect{left, top, left + 100, top + 40}, std::string(), true});
            top += 50;
        }
        update.slots.emplace_back(slot, std::move(panes));
        update.placesKnown = true;
        update.places[static_cast<size_t>(slot)].shown = true;
        screens.ShownPanes().Publish(std::move(update));
    }
};

struct SStep {
    std::optional<uint64_t> frames;  // as the main thread's count reads at this look; none while it is busy
    bool acts;
};

void Walk(CRestlessUser& user, std::optional<uint64_t>& frames, const std::vector<SStep>& steps,
          const std::function<void(size_t)>& before = {}) {
    int looks = user.Looks();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (before)
            before(i);
        frames = steps[i].frames;
        // The frames between two steps took in what his hand did.
        while (user.FeedInput()) {
        }
        const std::string actions = user.RecentActions();
        EXPECT_EQ(user.Look(1, false), steps[i].acts) << "step " << i;
        if (steps[i].acts)
            ++looks;
        EXPECT_EQ(user.Looks(), looks) << "step " << i;
        // A look waited through does nothing at all; a look taken does at least one thing.
        if (steps[i].acts)
            EXPECT_GT(Lines(user.RecentActions()), Lines(actions)) << "step " << i;
        else
            EXPECT_EQ(user.RecentActions(), actions) << "step " << i;
    }
}

TEST(RestlessPacing, HeActsOnlyOnceTheProgramHasRunFramesSinceHisLastAction) {
    SStillProgram program;
    CRestlessUser user(program.screens, 65u, 300);
    std::optional<uint64_t> frames;
    user.SetMainFrames([&frames] { return frames; });
    constexpr uint64_t kPace = CRestlessUser::kFramesPerAction;
    Walk(user, frames,
         {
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
         });
}

TEST(RestlessPacing, WhileWhatShowsMovesHeWaitsForItToStandStillButNotForEver) {
    SStillProgram program;
    CRestlessUser user(program.screens, 7u, 300);
    std::optional<uint64_t> frames;
    user.SetMainFrames([&frames] { return frames; });
    constexpr uint64_t kPace = CRestlessUser::kFramesPerAction;
    constexpr uint64_t kStill = CRestlessUser::kStillFrames;
    constexpr uint64_t kMost = CRestlessUser::kMostStillFrames;
    static_assert(kStill > 1 && kMost > 2);
    const std::vector<std::string> menu = {"BTN_TITLE_MENU_00", "BTN_TITLE_MENU_01"};
    // A menu slides in from the right: at the looks marked it has moved on.
    int32_t left = 1200;
    const auto slide = [&](const std::vector<size_t>& at) {
        return [&, at](size_t step) {
            if (std::find(at.begin(), at.end(), step) != at.end())
                program.Show(LAYOUT_TITLE_MENU, menu, left -= 100);
        };
    };
    program.Show(LAYOUT_TITLE_MENU, menu, left);
    Walk(user, frames, {{0, true}});
    // The menu appearing, or standing in place, holds nothing up; moving, it does.
    Walk(user, frames,
         {
             {kPace, false},              // due, but the menu moved since his last look
             {kPace + kStill - 1, false},  // it stood still, but not for long enough
             {kPace + kStill, true},       // long enough
         },
         slide({0}));
    // A menu that keeps moving is acted on once he waited the most he waits.
    const uint64_t due = 2 * kPace + kStill;
    Walk(user, frames, {{due, false}, {due + 1, false}, {due + kMost - 1, false}, {due + kMost, true}},
         slide({0, 1, 2, 3}));
}

TEST(RestlessPacing, HisInputGoesAFrameAtATimeAndHeDoesNotLookWhileHisHandIsOnIt) {
    // A press let go in the frame it was made in is missed by a program that polls its buttons each frame, and
    // one held for real time lands in as many frames as the machine's speed makes: he presses in one frame and
    // lets go in a later one, whatever the machine.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SStillProgram program;
    program.Show(LAYOUT_TITLE_MENU, {"BTN_TITLE_MENU_00", "BTN_TITLE_MENU_01", "BTN_TITLE_MENU_02"});
    for (const uint32_t seed : {65u, 7u, 20261216u}) {
        CRestlessUser user(program.screens, seed, 300);
        std::optional<uint64_t> frames = 0;
        user.SetMainFrames([&frames] { return frames; });
        int presses = 0;
        for (int look = 0; look < 40; ++look) {
            frames = *frames + 100;
            ASSERT_TRUE(user.Look(1, false)) << "seed " << seed << ", look " << look;
            // Each frame's events, as the program's next frame takes them in.
            std::vector<std::vector<Uint32>> fed;
            while (user.InputPending()) {
                EXPECT_FALSE(user.Look(1, false)) << "seed " << seed << ": he looked with his hand on the input";
                ASSERT_TRUE(user.FeedInput());
                std::vector<Uint32> types;
                SDL_Event event;
                while (SDL_PollEvent(&event) != 0)
                    types.push_back(event.type);
                fed.push_back(types);
            }
            EXPECT_FALSE(user.FeedInput());
            for (const auto& [down, up] : {std::pair<Uint32, Uint32>{SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP},
                                           std::pair<Uint32, Uint32>{SDL_KEYDOWN, SDL_KEYUP}}) {
                const auto frameOf = [&fed](Uint32 type) {
                    for (size_t i = 0; i < fed.size(); ++i)
                        if (std::find(fed[i].begin(), fed[i].end(), type) != fed[i].end())
                            return static_cast<int>(i);
                    return -1;
                };
                const int pressed = frameOf(down);
                const int released = frameOf(up);
                EXPECT_EQ(pressed < 0, released < 0) << "seed " << seed << ", look " << look;
                if (pressed >= 0) {
                    ++presses;
                    EXPECT_GE(released, pressed + 2) << "seed " << seed << ", look " << look << ": not held a frame";
                }
            }
        }
        EXPECT_GT(presses, 3) << "seed " << seed;  // the looks pressed something now and then
    }
    SDL_Quit();
}

TEST(RestlessPacing, WithoutTheProgramsFramesEachLookActs) {
    SStillProgram program;
    CRestlessUser user(program.screens, 7u, 300);
    for (int look = 1; look <= 3; ++look) {
        EXPECT_TRUE(user.Look(1, false));
        EXPECT_EQ(user.Looks(), look);
    }
}

// The actions noted from the title's first showing on, without the look numbers (which count the start-up's).
std::vector<std::string> WalkFromTitle(const std::string& recent) {
    std::vector<std::string> actions;
    std::istringstream lines(recent);
    bool begun = false;
    for (std::string line; std::getline(lines, line);) {
        begun = begun || line.find("his walk begins") != std::string::npos;
        if (begun)
            actions.push_back(line.substr(line.find(']')));
    }
    return actions;
}

TEST(RestlessReplay, TheWalkFromTheTitleIsTheSameHoweverLongTheStartUpTook) {
    // Two runs of one seed: the program's start-up takes a few of his looks in one and many in the other (the
    // machine's time), then the same title shows in both. From there on he does the same.
    const auto run = [](uint32_t seed, int startUpLooks) {
        SStillProgram program;
        CRestlessUser user(program.screens, seed, 300);
        program.Show(LAYOUT_TITLE, {});
        for (int look = 0; look < startUpLooks; ++look)
            user.Look(1, false);
        program.Show(LAYOUT_TITLE_MENU,
                     {"BTN_TITLE_MENU_00", "BTN_TITLE_MENU_01", "BTN_TITLE_MENU_02", "BTN_TITLE_MENU_03"});
        for (int look = 0; look < 12; ++look)
            user.Look(1, false);
        // The walk's length (where a run starts to leave) counts from the title's menu too.
        EXPECT_EQ(user.WalkLooks(), 12) << "seed " << seed << ", " << startUpLooks << " start-up looks";
        return WalkFromTitle(user.RecentActions());
    };
    for (const uint32_t seed : {65u, 7u, 20261216u}) {
        const std::vector<std::string> quick = run(seed, 2);
        EXPECT_GE(quick.size(), 12u) << "seed " << seed;
        EXPECT_EQ(quick, run(seed, 9)) << "seed " << seed;
    }
}

TEST(RestlessReplay, AStartUpLongerThanTheStallWatchIsNoStallButTheWalkIsWatched) {
    // A loaded machine's start-up shows the same still for as many looks as its loading takes, more than the
    // looks after which a standing screen fails the run; the start-up has its own bound (the title's menu must
    // show within it). From the title's menu on, a screen that no input changes is a stall.
    SStillProgram program;
    constexpr int kStallLooks = 5;
    CRestlessUser user(program.screens, 20261216u, kStallLooks);
    program.Show(LAYOUT_TITLE, {});
    for (int look = 0; look < 10 * kStallLooks; ++look)
        user.Look(1, false);
    EXPECT_FALSE(user.Stalled());
    program.Show(LAYOUT_TITLE_MENU, {});
    for (int look = 0; look <= kStallLooks; ++look)
        user.Look(1, false);
    EXPECT_TRUE(user.Stalled());
}

TEST(RestlessReplay, TheStartUpsInputLeavesNoPictureBehind) {
    // A picture taken in the start-up outlasts it (the overlay's picture list shows it): a walk after a start-up
    // of many looks would see one that a walk after a short start-up does not. However long the start-up
    // stands, he takes none there, and on the title's menu he may.
    SStillProgram program;
    CRestlessUser user(program.screens, 20261216u, 100000);
    program.Show(LAYOUT_TITLE, {});
    const auto pictures = [&user] {
        return std::count_if(user.Actions().begin(), user.Actions().end(),
                             [](const std::string& action) { return action.ends_with("key PrintScreen"); });
    };
    for (int look = 0; look < 3000; ++look)
        user.Look(1, false);
    EXPECT_EQ(pictures(), 0);
    program.Show(LAYOUT_TITLE_MENU, {});
    for (int look = 0; look < 3000; ++look)
        user.Look(1, false);
    EXPECT_GT(pictures(), 0);
}

}  // namespace
