/*
 * Drives the two kinds of screen fade by a test clock that the tests move on themselves, so each
 * step falls on a known millisecond. CSteppedFade changes its value by a fixed amount every 30 ms
 * and is asked through StepBlack or StepLayers; CTimedFade works its alpha out from the time left.
 * Both are started with the current time, then asked again and again, and stop by themselves at
 * their end value.
 */
#include "app/screen/CSteppedFade.h"
#include "app/screen/CTimedFade.h"
#include "app/util/Clock.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScreenFadesTest : public ::testing::Test {
protected:
    uint32_t Now() const { return static_cast<uint32_t>(GetTickMilliseconds()); }

    platform::testing::ScopedTestClock clock;
};

}  // namespace

TEST_F(ScreenFadesTest, StepsFollowTheDuration) {
    // The steps match 255 divided by the number of whole 30 ms periods: 600 ms is 20 periods,
    // giving 12, and 59 ms is still one, giving 255. Less than one period counts as one, and very
    // long fades keep a step of 1, since a step of 0 would never end.
    const struct {
        uint32_t duration;
        uint8_t step;
    } cases[] = {{30, 255}, {600, 12}, {59, 255}, {60, 127}, {7650, 1}, {0, 255}, {29, 255}, {60000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CSteppedFade::StepFor(c.duration), c.step) << c.duration;
}

TEST_F(ScreenFadesTest, BlackFadeStepsEvery30MillisecondsAndEndsOnTheSecondStepAt30) {
    CSteppedFade fade;
    fade.BeginForwards(Now(), 0, 30);
    int32_t shown = -1;
    bool hide = true;
    clock.Advance(29);
    EXPECT_FALSE(fade.StepBlack(Now(), &shown, &hide));
    clock.Advance(1);
    // The first step shows the starting value itself, so a fade of 30 ms needs two periods to
    // reach 255.
    ASSERT_TRUE(fade.StepBlack(Now(), &shown, &hide));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(fade.Mode(), CSteppedFade::FORWARDS);
    clock.Advance(30);
    ASSERT_TRUE(fade.StepBlack(Now(), &shown, &hide));
    EXPECT_EQ(shown, 255);
    EXPECT_FALSE(hide);
    EXPECT_EQ(fade.Mode(), CSteppedFade::IDLE);
    clock.Advance(30);
    EXPECT_FALSE(fade.StepBlack(Now(), &shown, &hide));
}

TEST_F(ScreenFadesTest, FadeFromBlackKeepsTheStepOfTheFadeBefore) {
    CSteppedFade fade;
    fade.BeginForwards(Now(), 0, 600);
    std::vector<int32_t> forwards;
    int32_t shown = 0;
    bool hide = false;
    while (fade.Mode() != CSteppedFade::IDLE) {
        clock.Advance(30);
        ASSERT_TRUE(fade.StepBlack(Now(), &shown, &hide));
        forwards.push_back(shown);
    }
    EXPECT_EQ(forwards.front(), 0);
    EXPECT_EQ(forwards[1], 12);
    EXPECT_EQ(forwards.back(), 255);
    EXPECT_EQ(forwards.size(), 23u);  // 0, 12, ..., 252, then 255 and the end
    // No duration is given here, so the step of 12 from the fade before stays in use. From 255
    // down to 3 are 22 values, and 0 is the 23rd.
    fade.BeginBackwards(Now());
    EXPECT_EQ(fade.Step(), 12);
    int32_t steps = 0;
    while (fade.Mode() != CSteppedFade::IDLE) {
        clock.Advance(30);
        ASSERT_TRUE(fade.StepBlack(Now(), &shown, &hide));
        ++steps;
    }
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(hide);
    EXPECT_EQ(steps, 23);
}

TEST_F(ScreenFadesTest, FadeFromBlackWithoutAStepBeforeStillEnds) {
    CSteppedFade fade;
    fade.BeginBackwards(Now(), 255);
    int32_t shown = 0;
    bool hide = false;
    // The loop is bounded so that a fade stuck on a step of 0 fails the test instead of running
    // for ever.
    for (int i = 0; i < 3 && fade.Mode() != CSteppedFade::IDLE; ++i) {
        clock.Advance(30);
        fade.StepBlack(Now(), &shown, &hide);
    }
    EXPECT_EQ(fade.Mode(), CSteppedFade::IDLE);
    EXPECT_TRUE(hide);
}

TEST_F(ScreenFadesTest, LayerFadeRunsOutToTheBattleLayersAndInToTheResult) {
    CSteppedFade fade;
    fade.BeginForwards(Now(), 255, 300);  // step 25
    std::vector<int32_t> out;
    int32_t alpha = 0;
    bool forwards = false;
    for (int i = 0; i < 20; ++i) {
        clock.Advance(30);
        // Unlike StepBlack, StepLayers moves before it reports, so the first value is 230, not
        // 255. Ten values lead down to 5 and the eleventh is 0; the calls after that return false
        // and add nothing.
        if (fade.StepLayers(Now(), &alpha, &forwards)) {
            EXPECT_TRUE(forwards);
            out.push_back(alpha);
        }
    }
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out.front(), 230);
    EXPECT_EQ(out.back(), 0);
    EXPECT_EQ(fade.Mode(), CSteppedFade::IDLE);
    // Backwards the alpha rises from 0 with the same step: 25 to 250 are ten values, then 255.
    fade.BeginBackwards(Now(), 0);
    std::vector<int32_t> in;
    for (int i = 0; i < 20; ++i) {
        clock.Advance(30);
        if (fade.StepLayers(Now(), &alpha, &forwards)) {
            EXPECT_FALSE(forwards);
            in.push_back(alpha);
        }
    }
    ASSERT_EQ(in.size(), 11u);
    EXPECT_EQ(in.front(), 25);
    EXPECT_EQ(in.back(), 255);
}

TEST_F(ScreenFadesTest, TimedFadeLagsOneStepBehindTheTimeButEndsWhereItEnds) {
    CTimedFade fade;
    ASSERT_TRUE(fade.Begin(Now(), true, 1000));
    EXPECT_FALSE(fade.Begin(Now(), false, 10));  // a second start while it runs is ignored
    const struct {
        uint32_t advance;
        int32_t alpha;
        // Each alpha comes from the time left before the step: at 500 ms that is still 750 of
        // 1000, giving 255 * 750 / 1000 = 191. A step that reaches the end gives the end value
        // directly.
        uint32_t remaining;
    } steps[] = {{0, 255, 1000}, {250, 255, 750}, {250, 191, 500}, {500, 0, 0}};  // the last on the end exactly
    for (const auto& s : steps) {
        clock.Advance(s.advance);
        int32_t alpha = -1;
        ASSERT_TRUE(fade.Step(Now(), &alpha));
        EXPECT_EQ(alpha, s.alpha);
        EXPECT_EQ(fade.Remaining(), s.remaining);
    }
    EXPECT_FALSE(fade.IsRunning());
    int32_t alpha = -1;
    EXPECT_FALSE(fade.Step(Now(), &alpha));
}

TEST_F(ScreenFadesTest, TimedFadeToTheColourRisesAndEndsOpaqueAfterItsTime) {
    CTimedFade fade;
    ASSERT_TRUE(fade.Begin(Now(), false, 100));
    int32_t alpha = -1;
    clock.Advance(40);
    ASSERT_TRUE(fade.Step(Now(), &alpha));
    EXPECT_EQ(alpha, 0);
    clock.Advance(20);
    ASSERT_TRUE(fade.Step(Now(), &alpha));
    // The step before left 60 of 100 ms, and 255 * 60 / 100 = 153 is the part still missing from
    // opaque.
    EXPECT_EQ(alpha, 255 - 153);
    // This runs 60 ms past the end; the alpha stops at 255.
    clock.Advance(100);
    ASSERT_TRUE(fade.Step(Now(), &alpha));
    EXPECT_EQ(alpha, 255);
    EXPECT_FALSE(fade.IsRunning());
    // A fade of no time stops at its first step without an alpha.
    ASSERT_TRUE(fade.Begin(Now(), true, 0));
    EXPECT_FALSE(fade.Step(Now(), &alpha));
    EXPECT_FALSE(fade.IsRunning());
}
