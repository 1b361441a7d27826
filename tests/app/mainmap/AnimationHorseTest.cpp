/*
 * Checks the horse that rides across the map: its position, gallop frames, marker, sheet and hoof
 * sound. CAnimationHorse moves two panes found by BindPanes and reaches the clock, textures,
 * sounds and the count of open dialogs through its host, which is a fake here. A ride is set up
 * with SetRoute and SetDuration, begun with Start and carried on by Tick, which reads the host's
 * time, so a test moves the clock first and then ticks.
 */
#include "app/mainmap/CAnimationHorse.h"
#include "app/mainmap/MapPaneFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using plume::scl::CPaneBase;

namespace {

// Sounds count as playing until they are stopped, so a test can tell a hoof sound left running
// from one that was ended. The id -1 stops all of them.
class FakeHorseHost : public IAnimationHorseHost {
public:
    uint32_t TickMilliseconds() override { return now; }
    void InvalidateMap() override { ++invalidations; }
    void SetMapPaneTexture(const char* pane, int32_t texture) override { textures.emplace_back(pane, texture); }
    bool IsSePlaying(int32_t id) override { return playing.count(id) != 0; }
    void PlaySe(int32_t id) override {
        playing.insert(id);
        played.push_back(id);
    }
    void StopSe(int32_t id, int32_t) override {
        if (id == -1)
            playing.clear();
        else
            playing.erase(id);
    }
    int32_t GetOpenModalCount() override { return modals; }

    uint32_t now = 1000;
    int invalidations = 0;
    int32_t modals = 0;
    std::vector<std::pair<std::string, int32_t>> textures;
    std::set<int32_t> playing;
    std::vector<int32_t> played;
};

class AnimationHorseTest : public ::testing::Test {
protected:
    void SetUp() override {
        rider = layout.Add(CAnimationHorse::kRiderPane, 60, 60);
        marker = layout.Add(CAnimationHorse::kMarkerPane, 30, 30);
        // Shown on purpose, so that the binding test can see BindPanes hide it.
        rider->SetVisible(true);
        horse.SetHost(&host);
        ASSERT_TRUE(horse.BindPanes(layout.get()));
    }
    // Runs the horse on the test clock in steps of the given length until the time has passed.
    void Run(uint32_t milliseconds, uint32_t step = 16) {
        for (uint32_t t = 0; t < milliseconds; t += step) {
            host.now += step;
            horse.Tick();
        }
    }
    float RiderX() const { return rider->GetTranslation()[0]; }
    float RiderY() const { return rider->GetTranslation()[1]; }

    app_test::MapPaneLayout layout{8};
    CPaneBase* rider = nullptr;
    CPaneBase* marker = nullptr;
    FakeHorseHost host;
    CAnimationHorse horse;
};

TEST_F(AnimationHorseTest, BindingNeedsBothPanesAndHidesThem) {
    EXPECT_FALSE(rider->IsVisible());
    app_test::MapPaneLayout riderOnly{4};
    riderOnly.Add(CAnimationHorse::kRiderPane);
    CAnimationHorse other;
    // With the marker pane missing, binding fails as a whole: the rider pane that was found is not
    // kept either.
    EXPECT_FALSE(other.BindPanes(riderOnly.get()));
    EXPECT_EQ(other.GetRiderPane(), nullptr);
}

TEST_F(AnimationHorseTest, RidesTheRouteInTheGivenTimeAndHidesAtArrival) {
    horse.SetRoute(100, 200, 500, 400, true, true, 0, 1);
    horse.SetDuration(1000, 8);
    horse.Start();
    // One jump of 250 ms gives the same place as many small steps would, because the position
    // follows from the elapsed time: 100 + 400 / 4 = 200 and 200 + 200 / 4 = 250.
    host.now += 250;
    horse.Tick();
    // A quarter of the way: (200, 250) on the map; the rider's pane y grows upward.
    EXPECT_FLOAT_EQ(RiderX(), 200.0f - 30.0f);
    EXPECT_FLOAT_EQ(RiderY(), 30.0f - 250.0f);
    EXPECT_FLOAT_EQ(marker->GetTranslation()[0], 200.0f - 15.0f);
    EXPECT_FLOAT_EQ(marker->GetTranslation()[1], 48.0f - 250.0f);
    EXPECT_TRUE(horse.IsShown());
    EXPECT_TRUE(rider->IsVisible());
    EXPECT_TRUE(marker->IsVisible()) << "option bit 0 shows the marker";
    EXPECT_EQ(horse.GetHoofSe(), CAnimationHorse::kHoofWithMarkerSe);
    EXPECT_TRUE(host.playing.count(13));
    ASSERT_EQ(host.textures.size(), 1u);
    EXPECT_EQ(host.textures[0].second, CAnimationHorse::kAltSheetTexture);
    host.now += 10000;  // far past the end: clamped to the duration
    horse.Tick();
    EXPECT_TRUE(horse.HasArrived());
    EXPECT_EQ(horse.GetElapsed(), 1000u);
    // The end of the route at x 500, less half the rider's width.
    EXPECT_FLOAT_EQ(RiderX(), 470.0f);
    EXPECT_FALSE(horse.IsShown());
    EXPECT_FALSE(rider->IsVisible());
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_TRUE(host.playing.empty());
    EXPECT_FALSE(horse.IsRunning());
}

TEST_F(AnimationHorseTest, KeepShownStaysVisibleAtArrival) {
    // The seventh argument is what keeps the horse on the map here; the marker stays hidden
    // because the last argument has bit 0 clear.
    horse.SetRoute(0, 0, 10, 10, false, true, 1, 0);
    horse.SetDuration(100, 4);
    horse.Start();
    Run(200);
    EXPECT_TRUE(horse.HasArrived());
    EXPECT_TRUE(horse.IsShown());
    EXPECT_TRUE(rider->IsVisible());
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_FALSE(host.playing.count(12)) << "the hoof sound stops at arrival";
}

TEST_F(AnimationHorseTest, GallopFrameChangesEveryFrameTimeAndMirrorsLeftToRight) {
    const struct {
        int32_t toX;
        bool mirrored;
    } routes[] = {{1000, true}, {0, false}};
    for (const auto& route : routes) {
        horse.SetRoute(500, 100, route.toX, 100, false, true, 0, 0);
        // 8,000 ms over 16 frames makes 500 ms a frame, so the eight pictures of the sheet run
        // through twice.
        horse.SetDuration(8000, 16);
        horse.Start();
        std::vector<int32_t> frames;
        for (int i = 0; i < 16; ++i) {
            // Noted before the clock moves: the first entry is -1 because no tick has chosen a
            // frame yet, and frame 0 is shown and replaced within the first 500 ms.
            frames.push_back(horse.GetFrame());
            Run(500, 50);
        }
        // The first tick shows frame 0; each 500 ms the next frame, wrapping after 7.
        const std::vector<int32_t> expected = {-1, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7};
        EXPECT_EQ(frames, expected) << route.toX;
        const float left = rider->GetUV(0, 0, 0).u;
        const float right = rider->GetUV(0, 1, 0).u;
        // At 8,000 ms the frame has wrapped to 0: u 0 to 1/8, swapped when riding to the right.
        EXPECT_EQ(horse.GetFrame(), 0);
        EXPECT_FLOAT_EQ(route.mirrored ? right : left, 0.0f) << route.toX;
        EXPECT_FLOAT_EQ(route.mirrored ? left : right, 1.0f / 8.0f) << route.toX;
        EXPECT_EQ(horse.IsForward(), route.mirrored);
    }
}

TEST_F(AnimationHorseTest, PausedTimeDoesNotCountAndTheHorseResumesWhenDialogsClose) {
    horse.SetRoute(0, 0, 1000, 0, false, true, 0, 0);
    horse.SetDuration(1000, 8);
    horse.Start();
    Run(400, 20);
    ASSERT_TRUE(horse.IsShown());
    // The open dialog keeps the ticks below from resuming the ride.
    host.modals = 1;
    EXPECT_TRUE(horse.Pause());
    EXPECT_FALSE(host.playing.count(12)) << "pausing stops the hoof sound";
    Run(3000, 20);
    EXPECT_EQ(horse.GetElapsed(), 400u);
    EXPECT_FALSE(horse.IsRunning());
    host.modals = 0;
    // The resuming tick does not count its own 20 ms. If it did, 400 + 20 + 580 would reach 1000
    // and the horse would arrive in the next run instead of standing at 980.
    Run(20, 20);  // this tick resumes
    EXPECT_TRUE(horse.IsRunning());
    EXPECT_TRUE(host.playing.count(12));
    Run(580, 20);
    EXPECT_FALSE(horse.HasArrived());
    EXPECT_EQ(horse.GetElapsed(), 980u);
    Run(20, 20);
    EXPECT_TRUE(horse.HasArrived());
    // Once the ride is over there is nothing left to pause or resume, and both calls report false.
    EXPECT_FALSE(horse.Pause());
    EXPECT_FALSE(horse.Resume());
}

TEST_F(AnimationHorseTest, CancelPutsTheHorseAtItsStartAndTheNextTickOnlyStopsTheClock) {
    horse.SetRoute(0, 0, 1000, 0, false, true, 0, 0);
    horse.SetDuration(1000, 8);
    horse.Start();
    Run(300, 20);
    const float x = RiderX();
    // Cancelling counts as arrival but sets the elapsed time back to 0. The pane itself is not
    // moved back: it stays at 300 - 30 = 270, where the last tick left it.
    EXPECT_TRUE(horse.Cancel());
    EXPECT_TRUE(horse.HasArrived());
    EXPECT_EQ(horse.GetElapsed(), 0u);
    EXPECT_FALSE(host.playing.count(12));
    Run(100, 20);
    EXPECT_FALSE(horse.IsRunning());
    EXPECT_FLOAT_EQ(RiderX(), x) << "a cancelled horse does not move";
    // The route and duration survive a cancel, so the ride can start again without setting them
    // anew.
    horse.ClearCancelled();
    horse.Start();
    Run(20, 20);
    EXPECT_TRUE(horse.IsRunning());
}

TEST_F(AnimationHorseTest, ARideWithoutDurationOrFramesEndsAtOnceWithoutDividingByZero) {
    horse.SetRoute(0, 0, 100, 50, false, true, 0, 0);
    // With no duration there is no fraction of the way to work out, so the first tick puts the
    // rider at the end, 100 - 30 = 70, on frame 0.
    horse.SetDuration(0, 0);
    horse.Start();
    Run(16);
    EXPECT_TRUE(horse.HasArrived());
    EXPECT_FLOAT_EQ(RiderX(), 70.0f);
    EXPECT_EQ(horse.GetFrame(), 0);
}

TEST_F(AnimationHorseTest, ShowSwapsTheHoofSoundForTheMarker) {
    horse.SetRoute(0, 0, 10, 0, false, true, 0, 0);
    // Show works without a started ride and picks the sound from the route's options: 12 without
    // the marker, 13 with it. Changing over must stop the old sound, or both would play.
    horse.Show(true);
    EXPECT_TRUE(host.playing.count(12));
    horse.SetRoute(0, 0, 10, 0, false, true, 0, 1);
    horse.Show(true);
    EXPECT_FALSE(host.playing.count(12));
    EXPECT_TRUE(host.playing.count(13));
    EXPECT_TRUE(marker->IsVisible());
    horse.Show(false);
    EXPECT_TRUE(host.playing.empty());
    EXPECT_FALSE(rider->IsVisible());
}

// A map loaded again shows the layout's own sheet: a horse on the other sheet asks for it again once, and
// one on the usual sheet asks for nothing.
TEST_F(AnimationHorseTest, ARiderOnTheOtherSheetAsksForItAgainWhenTheMapIsRebound) {
    horse.SetRoute(0, 0, 100, 0, true, true, 0, 0);
    horse.SetDuration(1000, 8);
    horse.Start();
    Run(32);
    ASSERT_EQ(host.textures.size(), 1u);
    ASSERT_TRUE(horse.BindPanes(layout.get()));
    // The route is not set again, so the horse must remember its sheet across the new binding.
    // Four ticks then add a single request.
    horse.Start();
    Run(64);
    ASSERT_EQ(host.textures.size(), 2u);
    EXPECT_EQ(host.textures[1], std::make_pair(std::string(CAnimationHorse::kRiderPane),
                                               CAnimationHorse::kAltSheetTexture));

    // Going back to the usual sheet needs one request, since the pane still shows the other one.
    // After the next binding the layout's own sheet is already right, and the count stays at
    // three.
    horse.SetRoute(0, 0, 100, 0, false, true, 0, 0);
    Run(16);
    ASSERT_EQ(host.textures.size(), 3u);
    EXPECT_EQ(host.textures[2].second, CAnimationHorse::kSheetTexture);
    ASSERT_TRUE(horse.BindPanes(layout.get()));
    horse.Start();
    Run(64);
    EXPECT_EQ(host.textures.size(), 3u);
}

}  // namespace
