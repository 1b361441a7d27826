/*
 * Checks the timing of two main map effects, a blinking set of flag pairs and a shooting star, at
 * two levels. The first tests drive CEventEffects directly: a Run call switches an effect and
 * takes its first step at once, later Step calls are given the time, and the returned step says
 * what to show, hide or play. The fixture tests then go through CScreenManager on a test clock and
 * look at the visible panes and recorded sounds instead. Both levels expect the same waits and
 * step counts.
 */
#include "app/mainmap/CEventEffects.h"
#include "app/mainmap/CMainMapLayer.h"
#include "app/screen/CScreenManager.h"
#include "app/mainmap/MapPaneFixture.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

// Milliseconds per tick, so the blink waits 9 * 15 = 135 ms and the star 3 * 15 = 45 ms between
// frames. The fixture tests never set a tick length, so this must also equal the screen manager's
// default wait.
constexpr uint32_t kTick = 15;

TEST(EventEffectsTest, MapBlinkShowsThePairsInTurnEveryNineTicksAndHidesThemWhenOff) {
    CEventEffects effects;
    effects.SetTickMilliseconds(kTick);
    uint32_t now = 1000;
    CEventEffects::SBlinkStep step = effects.RunBlink(true, now);
    ASSERT_TRUE(step.due);
    EXPECT_EQ(step.pair, 0);
    // Asked again within the nine ticks: nothing.
    EXPECT_FALSE(effects.StepBlink(now + 9 * kTick - 1).due);
    std::vector<int32_t> pairs;
    for (int i = 0; i < 5; ++i) {
        // Time moves on from the last step that was due, not from the refused query at 1134 ms, so
        // the first pass lands exactly on 1135 ms. This shows that a refused query does not
        // restart the wait.
        now += 9 * kTick;
        step = effects.StepBlink(now);
        ASSERT_TRUE(step.due) << i;
        pairs.push_back(step.pair);
    }
    EXPECT_EQ(pairs, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    // Switching off steps at once, whatever the wait: every pair hidden, none shown.
    step = effects.RunBlink(false, now + 1);
    EXPECT_TRUE(step.due);
    EXPECT_EQ(step.pair, -1);
    EXPECT_FALSE(effects.IsBlinkOn());
}

TEST(EventEffectsTest, ShootingStarStartsOnTheFortySixthStepAndRunsItsFortyEightFrames) {
    CEventEffects effects;
    effects.SetTickMilliseconds(kTick);
    uint32_t now = 50;
    effects.ResetStar();
    CEventEffects::SStarStep step = effects.RunStar(true, now);  // the first of the 45 delay steps
    EXPECT_EQ(step.action, CEventEffects::SStarStep::DELAY);
    EXPECT_FALSE(effects.IsStarDone());
    // RunStar was delay step 1, so the count resumes at 2. The time stays at 50 throughout: the
    // delay counts calls, not milliseconds.
    for (int i = 2; i <= 45; ++i)
        ASSERT_EQ(effects.StepStar(now).action, CEventEffects::SStarStep::DELAY) << i;
    step = effects.StepStar(now);  // the 46th
    ASSERT_EQ(step.action, CEventEffects::SStarStep::SHOW);
    EXPECT_EQ(step.frame, 0);
    EXPECT_EQ(step.sound, CEventEffects::kStarStartSound);
    // The picture is one cell of a sheet 8 across and 6 down, which gives the 48 frames.
    EXPECT_FLOAT_EQ(step.u0, 0.0f);
    EXPECT_FLOAT_EQ(step.u1, 0.125f);
    EXPECT_FLOAT_EQ(step.v1, 1.0f / 6.0f);
    // Three ticks between frames.
    EXPECT_EQ(effects.StepStar(now + 3 * kTick - 1).action, CEventEffects::SStarStep::NOT_DUE);

    struct SFrame {
        int32_t frame;
        float u0, v0;
        int32_t sound;
    };
    std::vector<SFrame> shown;
    // Any action other than SHOW ends the loop, including NOT_DUE, so the size and the last action
    // are checked afterwards.
    for (;;) {
        now += 3 * kTick;
        step = effects.StepStar(now);
        if (step.action != CEventEffects::SStarStep::SHOW)
            break;
        shown.push_back({step.frame, step.u0, step.v0, step.sound});
    }
    // Frames 1-46 show; the step of frame 47 ends the star and hides it.
    ASSERT_EQ(shown.size(), 46u);
    EXPECT_EQ(step.action, CEventEffects::SStarStep::HIDE);
    EXPECT_EQ(step.frame, 47);
    EXPECT_TRUE(effects.IsStarDone());
    EXPECT_FALSE(effects.IsStarOn());
    EXPECT_EQ(effects.StarDelay(), 0);
    EXPECT_EQ(effects.StarFrame(), 0);
    // The cell is column frame % 8 and row frame / 8. Frame 25 gives column 1, row 3, hence u 1/8
    // and v 3/6.
    const struct {
        int32_t frame;
        float u0, v0;
        int32_t sound;
    } cases[] = {{9, 1.0f / 8, 1.0f / 6, -1}, {25, 1.0f / 8, 3.0f / 6, CEventEffects::kStarMiddleSound},
                 {26, 2.0f / 8, 3.0f / 6, -1}, {46, 6.0f / 8, 5.0f / 6, -1}};
    for (const auto& c : cases) {
        // Frame 0 was taken before the loop, so frame n sits at index n - 1.
        const SFrame& f = shown[static_cast<size_t>(c.frame - 1)];
        EXPECT_EQ(f.frame, c.frame);
        EXPECT_FLOAT_EQ(f.u0, c.u0) << c.frame;
        EXPECT_FLOAT_EQ(f.v0, c.v0) << c.frame;
        EXPECT_EQ(f.sound, c.sound) << c.frame;
    }
}

TEST(EventEffectsTest, ShootingStarSwitchedOffHidesAtOnceAndClearsItsCounters) {
    CEventEffects effects;
    effects.SetTickMilliseconds(kTick);
    effects.RunStar(true, 0);
    // RunStar used one delay step and 44 of these calls use the rest; the last six show frames 0
    // to 5, so both counters have moved before the switch-off.
    for (int i = 0; i < 50; ++i)
        effects.StepStar(static_cast<uint32_t>(i) * 3 * kTick);
    ASSERT_GT(effects.StarFrame(), 0);
    const CEventEffects::SStarStep step = effects.RunStar(false, 1);
    EXPECT_EQ(step.action, CEventEffects::SStarStep::HIDE);
    EXPECT_EQ(step.sound, CEventEffects::kNoSound);
    EXPECT_TRUE(effects.IsStarDone());
    EXPECT_EQ(effects.StarDelay(), 0);
    EXPECT_EQ(effects.StarFrame(), 0);
}

// Records the sound ids in order and reports success, so a test can check what was played and
// when.
struct EffectSounds : sonel::CUnavailableGameSoundService {
    std::vector<int> played;
    bool PlaySe(int id) override {
        played.push_back(id);
        return true;
    }
};

// The screen manager's side on a bound main map, stepped on the test clock at the default fixed wait.
class EventMapEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[32];
        for (int d = 0; d < 4; ++d) {
            std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%d", d);
            map.Add(name)->SetVisible(true);
            std::snprintf(name, sizeof name, "stg_map_ani_flgup_0%dm", d);
            map.Add(name)->SetVisible(true);
        }
        screens.GetMainMap().BindMap(map.get());
        screens.SetEffectSound(&sounds);
    }
    void TearDown() override {
        screens.GetMainMap().Unbind();
        screens.SetEffectSound(nullptr);
    }
    // Which flag panes show, pane by pane (plain, then its "m" pane, for pairs 0-3).
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (int i = 0; i < 8; ++i)
            shown.push_back(screens.GetMainMap().GetFlagPane(i)->IsVisible());
        return shown;
    }

    // Members are destroyed in reverse order, so the clock, panes and sounds outlive the screen
    // manager that is given pointers to them. Keep screens last.
    platform::testing::ScopedTestClock clock;
    app_test::MapPaneLayout map{64};
    EffectSounds sounds;
    CScreenManager screens{[](uint32_t, std::vector<uint8_t>&) { return false; }};
};

TEST_F(EventMapEffectsTest, BlinkShowsOneFlagPairAtATimeOnTheClockAndHidesAllWhenStopped) {
    const std::vector<bool> none(8, false);
    // Pair n fills entries 2n and 2n + 1 of the list from Shown().
    std::vector<bool> pair0 = none, pair1 = none;
    pair0[0] = pair0[1] = true;
    pair1[2] = pair1[3] = true;
    screens.RunEventMapBlink(true);
    EXPECT_EQ(Shown(), pair0);
    // Stops at 134 ms, one short of the wait; the next single millisecond makes the step due.
    clock.Advance(9 * kTick - 1);
    screens.StepEventMapBlink();
    EXPECT_EQ(Shown(), pair0) << "nine fixed-wait ticks have not passed";
    clock.Advance(1);
    screens.StepEventMapBlink();
    EXPECT_EQ(Shown(), pair1);
    screens.RunEventMapBlink(false);
    EXPECT_EQ(Shown(), none);
}

TEST_F(EventMapEffectsTest, ShootingStarPlaysItsSoundOnTheFortySixthStepAndIsDoneWhenSwitchedOff) {
    screens.ResetEventSprite();
    screens.RunEventSpriteAnimation(true);
    // The clock is never advanced here, since the 45 delay steps depend only on the number of
    // calls.
    for (int i = 2; i <= 45; ++i)
        screens.StepEventSprite();
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(screens.IsEventSpriteDone());
    screens.StepEventSprite();
    EXPECT_EQ(sounds.played, std::vector<int>{CEventEffects::kStarStartSound});
    // Only frame 0 has been shown, so the star counts as done because it was switched off, not
    // because it ran out.
    screens.RunEventSpriteAnimation(false);
    EXPECT_TRUE(screens.IsEventSpriteDone());
}

}  // namespace
