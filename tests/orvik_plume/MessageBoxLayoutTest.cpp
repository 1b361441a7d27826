/*
 * Checks message box sizes and positions, the message wait, the event dialog's decisions and the
 * hint tracker without opening a window. In the layout tests the text height gives the extra
 * lines, those give the box size, and the size feeds the placement on a 1280 by 720 screen. The
 * flow tests hand tick values to OnInit and OnFrame, then read the outcome from the returned step
 * and from the calls the fake sound recorded. A flow is initialised before it gets frames or
 * clicks, and music still playing is faded out by the time OnDestroy returns.
 */
#include "orvik_plume/CEventDialogFlow.h"
#include "orvik_plume/CHintTextTracker.h"
#include "orvik_plume/MessageBoxLayout.h"
#include "platform/base/Clock.h"
#include "sound/IGameSoundService.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MessageBoxLayoutTest, BoxSizesGrowThirtyPixelsPerExtraLine) {
    struct Case {
        EMessageBoxKind kind;
        int textHeight;
        int width;
        int height;
    };
    // A notice 72 high holds three lines of 24, so two extra lines add 60 to the base height of 50
    // and give 110. A height of 0 must not shrink the box below that base.
    const Case cases[] = {
        {EMessageBoxKind::Notice, 24, 584, 50},       {EMessageBoxKind::Notice, 72, 584, 110},
        {EMessageBoxKind::Notice, 0, 584, 50},        {EMessageBoxKind::NoticeBattle, 48, 480, 80},
        {EMessageBoxKind::YesNo, 72, 624, 165},       {EMessageBoxKind::YesNoBattle, 24, 464, 105},
        {EMessageBoxKind::CloseQuestion, 25, 624, 135}, {EMessageBoxKind::Tip, 24, 504, 48},
        {EMessageBoxKind::EventCaption, 96, 584, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textHeight);
        const SMessageBoxSize size = MessageBoxSize(c.kind, MessageExtraLines(c.textHeight));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

TEST(MessageBoxLayoutTest, PlacementOfNoticesAndQuestions) {
    // Three extra lines make this box 584 by 50 + 3 * 30 = 140, the size used in the centring sums
    // below.
    const SMessageBoxSize four = MessageBoxSize(EMessageBoxKind::Notice, 3);
    const SMessagePoint notice = PlaceNotice(false, false, false, four, 3);
    EXPECT_EQ(notice.x, 662);
    EXPECT_EQ(notice.y, 499);
    EXPECT_EQ(PlaceNotice(false, true, true, four, 3).x, 766);
    EXPECT_EQ(PlaceNotice(false, true, true, four, 3).y, 589);
    const SMessagePoint centred = PlaceNotice(true, false, false, four, 3);
    EXPECT_EQ(centred.x, (1280 - 584) / 2);
    EXPECT_EQ(centred.y, (720 - 140) / 2);

    const SYesNoPlacement& battle = GetYesNoPlacement(10);
    EXPECT_EQ(battle.battleStyle, 1);
    const SMessagePoint at = PlaceQuestion(battle, MessageBoxSize(EMessageBoxKind::YesNoBattle, 0));
    EXPECT_EQ(at.x, 710);
    EXPECT_EQ(at.y, 540);
    EXPECT_EQ(QuestionButtonPositions(true, 0).yesX, -146);
    // Two extra lines move the button position by 2 * 30, from 43 to -17.
    EXPECT_EQ(QuestionButtonPositions(false, 2).y, 43 - 60);
    EXPECT_EQ(GetYesNoPlacement(34).okOnly, 1);
    EXPECT_EQ(GetYesNoPlacement(34).centred, 1);
    EXPECT_EQ(GetYesNoPlacement(38).x, 640);
    // Addresses are compared, so the fallback must be row 0 itself and not a row with equal
    // values.
    EXPECT_EQ(&GetYesNoPlacement(39), &GetYesNoPlacement(0)) << "an unknown kind reads no row past the table";
    EXPECT_EQ(&GetYesNoPlacement(-1), &GetYesNoPlacement(0));
    int okOnly = 0;
    // Row 34 was just seen to have okOnly set, so with flags of 0 or 1 a total of 1 leaves no
    // other such row.
    for (const SYesNoPlacement& row : kYesNoPlacements)
        okOnly += row.okOnly;
    EXPECT_EQ(okOnly, 1);
}

// The screens that ask lie in the middle of the screen (the command dialogs, the title's confirmation): a
// question of one to four lines lies over that middle, well inside the screen, never hanging off to its edge.
// The narrow battle questions lie over the battle view's side panel, inside the screen.
TEST(MessageBoxLayoutTest, EveryQuestionLiesOverTheMiddleOfTheScreen) {
    for (int32_t kind = 0; kind < kYesNoPlacementCount; ++kind) {
        const SYesNoPlacement& row = GetYesNoPlacement(kind);
        const bool battle = row.battleStyle != 0;
        for (int32_t extra = 0; extra < 4; ++extra) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", extra lines " << extra);
            const SMessageBoxSize size =
                MessageBoxSize(battle ? EMessageBoxKind::YesNoBattle : EMessageBoxKind::YesNo, extra);
            const SMessagePoint at = PlaceQuestion(row, size);
            EXPECT_GE(at.x, 16);
            EXPECT_GE(at.y, 16);
            EXPECT_LE(at.x + size.width, 1280 - 16);
            // The bottom may touch the screen's edge, while the other three sides keep 16 pixels
            // clear.
            EXPECT_LE(at.y + size.height, 720);
            // Battle questions are exempt because they sit beside the middle: kind 10 starts at x
            // 710, already right of 640.
            if (!battle) {
                EXPECT_LT(at.x, 640);
                EXPECT_GT(at.x + size.width, 640);
            }
        }
    }
}

TEST(MessageBoxLayoutTest, TipBoxMeetsTheItemEdge) {
    // Offsets of the visible frame inside the tip box. Placement has to subtract them so that the
    // frame, not the box, meets the item.
    const STipFrame frame{100, 40, 412};
    const SMessagePoint left = PlaceTipLeftOf({800, 300}, {0, 0}, frame);
    // The box goes to x 800 - 412 = 388 and y 300 - 40 = 260, which puts the frame's right edge on
    // the item's left edge.
    EXPECT_EQ(left.x + frame.right, 800);
    EXPECT_EQ(left.y + frame.top, 300);
    const SMessagePoint right = PlaceTipRightOf({800, 300}, 64, {0, 0}, frame);
    // The item is 64 wide and ends at 864, so the box starts at 864 - 100 = 764.
    EXPECT_EQ(right.x + frame.left, 864);
}

TEST(MessageBoxLayoutTest, AutoCloseAtTheMessageWaitOnTheTestClock) {
    // Must exist before the first counter reading, so that start and the later readings come from
    // the same test clock.
    platform::testing::ScopedTestClock clock;
    int64_t frequency = 0;
    int64_t start = 0;
    ASSERT_TRUE(platform::QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(platform::QueryPerformanceCounter(&start));
    auto passed = [&](uint32_t waitMs) {
        int64_t now = 0;
        platform::QueryPerformanceCounter(&now);
        return MessageWaitPassed(static_cast<uint64_t>(start), static_cast<uint64_t>(now),
                                 static_cast<uint64_t>(frequency), waitMs);
    };
    // The wait is cut to whole seconds, so 999 ms counts as 0 and has passed with no time elapsed.
    EXPECT_TRUE(passed(999)) << "a wait under a second closes on the first frame";
    EXPECT_FALSE(passed(4000));
    clock.Advance(3999);
    EXPECT_FALSE(passed(4000));
    EXPECT_FALSE(passed(4500)) << "whole seconds: 3 of 4";
    clock.Advance(1);
    EXPECT_TRUE(passed(4000));
    // 4999 ms is cut to 4 seconds, so it passes at the same moment as 4000.
    EXPECT_TRUE(passed(4999));
    EXPECT_TRUE(MessageWaitPassed(10, 5, 0, 4000)) << "no counter frequency: nothing to wait for";
    // The ticks are unsigned: a plain 5 - 1000 would wrap to a huge elapsed time and close the box
    // at once.
    EXPECT_FALSE(MessageWaitPassed(1000, 5, 1000, 4000)) << "a counter before the start is no time passed";
}

// Its two switches are independent: musicStarts is what PlayBgm returns, musicPlays what
// IsBgmPlaying returns. PlayBgm records the request even when it reports failure, and StopBgm
// leaves musicPlays as it was.
struct FakeSound : sonel::CUnavailableGameSoundService {
    bool musicPlays = true;
    bool musicStarts = true;
    std::vector<int> effects;
    std::vector<int> musicStarted;
    std::vector<int> musicStops;
    bool PlaySe(int id) override {
        effects.push_back(id);
        return true;
    }
    bool PlayBgm(int index, bool, bool) override {
        musicStarted.push_back(index);
        return musicStarts;
    }
    bool IsBgmPlaying() override { return musicPlays; }
    bool StopBgm(int fadeMs) override {
        musicStops.push_back(fadeMs);
        return true;
    }
};

class EventDialogFlowTest : public ::testing::Test {
protected:
    EventDialogFlowTest() {
        env.sound = &sound;
        env.musicOption = true;
        env.messageWaitMs = 2000;
        // Makes one tick a millisecond, so the tick values in these tests can be read directly
        // against messageWaitMs.
        env.ticksPerSecond = 1000;
    }
    FakeSound sound;
    CEventDialogFlow::SEnvironment env;
};

TEST_F(EventDialogFlowTest, WaitsForItsMusicAndEndsWithCancelWhenItStops) {
    CEventDialogFlow flow(0, 10, 12, true);
    flow.OnInit(env, 0);
    EXPECT_EQ(sound.musicStarted, std::vector<int>{12});
    EXPECT_EQ(sound.effects, std::vector<int>{10});
    ASSERT_TRUE(flow.IsWaitingForMusic());
    // Tick 60000 is thirty times the 2 s wait, and the sprite flag is already true, so the music
    // alone holds the dialog open.
    EXPECT_FALSE(flow.OnFrame(env, 60000, true).end) << "not closed by the timer while the music plays";
    sound.musicPlays = false;
    const auto step = flow.OnFrame(env, 60001, true);
    EXPECT_TRUE(step.end);
    EXPECT_EQ(step.result, CEventDialogFlow::IDCANCEL);
    flow.OnDestroy(env);
    EXPECT_TRUE(sound.musicStops.empty());
}

TEST_F(EventDialogFlowTest, AClickEndsItAndFadesTheMusicOut) {
    CEventDialogFlow flow(0, 10, 12, true);
    flow.OnInit(env, 0);
    const auto step = flow.OnClick();
    EXPECT_TRUE(step.end);
    EXPECT_EQ(step.result, CEventDialogFlow::IDOK);
    // OnClick receives no environment; the fade is checked after OnDestroy, which does. musicPlays
    // is still true here, unlike in the test above.
    flow.OnDestroy(env);
    EXPECT_EQ(sound.musicStops, std::vector<int>{1000});
}

TEST_F(EventDialogFlowTest, WithoutWaitingItClosesAtTheMessageWait) {
    struct Case {
        const char* what;
        int kind;
        int music;
        bool musicOption;
        bool fastMode;
        bool musicStarts;
    };
    // Waiting for music needs kind 0, the music option on, fast mode off and music that started.
    // Each row breaks just one of these.
    const Case cases[] = {
        {"music option off", 0, 12, false, false, true},
        {"fast mode", 0, 12, true, true, true},
        {"music that cannot start", 0, 12, true, false, false},
        {"another kind", 2, 12, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.musicOption = c.musicOption;
        env.fastMode = c.fastMode;
        sound.musicStarts = c.musicStarts;
        CEventDialogFlow flow(c.kind, -1, c.music, true);
        // Starting at tick 100 shows that the wait is measured from OnInit: the dialog is still
        // open at 2099 and closes at 100 + 2000 = 2100.
        flow.OnInit(env, 100);
        EXPECT_FALSE(flow.IsWaitingForMusic());
        EXPECT_FALSE(flow.OnFrame(env, 2099, true).end);
        EXPECT_TRUE(flow.OnFrame(env, 2100, true).end);
    }
    // The index can be read without OnInit having run.
    EXPECT_EQ(CEventDialogFlow(0, -1, 3, true).GetMusicIndex(), 3);
}

TEST_F(EventDialogFlowTest, SpriteKindWaitsForTheAnimationAndStayingKindsKeepTheirCaption) {
    CEventDialogFlow sprite(9, -1, -1, true);
    sprite.OnInit(env, 0);
    EXPECT_FALSE(sprite.OnFrame(env, 10000, false).end);
    // Same tick as the line before, so the sprite flag alone makes the difference once the message
    // wait is over.
    EXPECT_TRUE(sprite.OnFrame(env, 10000, true).end);

    for (int kind : {1, 3, 4, 5, 6}) {
        CEventDialogFlow staying(kind, 15, -1, true);
        staying.OnInit(env, 0);
        EXPECT_TRUE(staying.OnClick().stayWithCaption) << kind;
    }
    EXPECT_FALSE(CEventDialogFlow(2, 21, -1, true).StaysOnScreen());
    // With the last argument false, neither a click nor 100 s on the timer ends the dialog.
    CEventDialogFlow manual(2, 21, -1, false);
    manual.OnInit(env, 0);
    EXPECT_FALSE(manual.OnClick().end);
    EXPECT_FALSE(manual.OnFrame(env, 100000, true).end);
}

TEST_F(EventDialogFlowTest, OnlySoundEffectsZeroToSeventyPlay) {
    // The ids straddle both ends of the range, and the flows share one fake sound, so its list
    // gathers what all four played.
    for (int id : {-1, 0, 70, 71})
        CEventDialogFlow(8, id, -1, true).OnInit(env, 0);
    EXPECT_EQ(sound.effects, (std::vector<int>{0, 70}));
}

// A change is reported on the call where the state flips. The tracker starts outside, so a first
// false is no change.
TEST(HintTextTrackerTest, ReportsEnterAndLeaveOnce) {
    orvik_plume::CHintTextTracker hint;
    using C = orvik_plume::CHintTextTracker::EChange;
    EXPECT_EQ(hint.Update(false), C::None);
    EXPECT_EQ(hint.Update(true), C::Entered);
    EXPECT_EQ(hint.Update(true), C::None);
    EXPECT_EQ(hint.Update(false), C::Left);
    EXPECT_EQ(hint.Update(false), C::None);
}

}  // namespace
