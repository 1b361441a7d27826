#include "app/program/MainLoop.h"
#include "orvik_plume/CUserException.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using test_support::ShellFixture;

constexpr uint32_t kTestCommand = 40000;
constexpr uint32_t kOtherCommand = 40001;
constexpr uint32_t kThrowingCommand = 40002;

// Records entering and leaving a wait loop; its destructor shows the stack was unwound through it.
struct LoopGuard {
    LoopGuard(test_support::CallLog& log, int depth) : log(log), depth(depth) { log.push_back("enter " + std::to_string(depth)); }
    ~LoopGuard() { log.push_back("leave " + std::to_string(depth)); }
    test_support::CallLog& log;
    int depth;
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.Start();
        ASSERT_TRUE(shell.started);
        shell.DrainStartup();
        view = shell.views.made[VIEW_STARTUP];
        ASSERT_NE(view, nullptr);
        shell.log.clear();
    }
    ShellFixture shell;
    test_support::RecordingView* view = nullptr;
};

TEST_F(MainLoopTest, LoadInsideThreeNestedWaitsUnwindsThemAllToTheDrain) {
    COrvikApp& app = *shell.app;
    std::function<void(int)> nested = [&](int depth) {
        LoopGuard guard(shell.log, depth);
        for (int frame = 0;; ++frame) {
            PumpFrame();
            if (depth < 3 && frame == 1)
                nested(depth + 1);
            if (depth == 3 && frame == 2)
                app.SetAppState(APP_STATE_UNWIND);  // as a load from the innermost dialog does
            ASSERT_LT(frame, 100) << "the wait was not unwound";
        }
    };
    view->onCommand = [&](uint32_t id, int32_t) {
        if (id == kTestCommand) {
            app.SetGameRunning(true);
            nested(1);
        } else if (id == kOtherCommand) {
            shell.log.push_back("other ran");
        } else if (id == kThrowingCommand) {
            orvik_plume::ThrowUserException();
        }
        return 0;
    };
    app.PostCommand(kTestCommand, 0);
    app.PostCommand(kOtherCommand, 0);  // runs inside the first wait's frame pump
    app.DrainCommandQueue();
    const test_support::CallLog expected = {"enter 1", "other ran", "enter 2", "enter 3", "leave 3", "leave 2", "leave 1"};
    EXPECT_EQ(shell.log, expected);
    EXPECT_FALSE(app.IsGameRunning());
    EXPECT_EQ(app.GetAppState(), APP_STATE_UNWIND);
    app.SetTitleRunning(true);
    EXPECT_TRUE(app.OnIdle(0));  // the idle handler's frame unwinds too, and its handler brings the state back
    app.SetTitleRunning(false);
    EXPECT_EQ(app.GetAppState(), APP_STATE_RUNNING);

    // An unwinding command stops the drain; what was queued after it runs on the next drain.
    app.PostCommand(kThrowingCommand, 0);
    app.PostCommand(kOtherCommand, 0);
    app.DrainCommandQueue();
    EXPECT_EQ(app.QueuedCommandCount(), 1u);
    app.DrainCommandQueue();
    EXPECT_EQ(app.QueuedCommandCount(), 0u);
    EXPECT_EQ(shell.Count("other ran"), 2u);
}

TEST_F(MainLoopTest, QueueKeepsOrderPastSixtyFourPostsAndRunsPostsFromHandlersInTheSameDrain) {
    COrvikApp& app = *shell.app;
    std::vector<int32_t> ran;
    view->onCommand = [&](uint32_t id, int32_t parameter) {
        if ((id & 0xFFFF) != kTestCommand)
            return 1;
        ran.push_back(parameter);
        if (parameter == 5) {  // two posts from inside a handler
            PostCommand(kTestCommand, 1000);
            PostCommand(kTestCommand, 1001);
        }
        return 0;
    };
    for (int32_t i = 0; i < 150; ++i)
        app.PostCommand(i % 2 == 0 ? kTestCommand : kTestCommand | 0x7A0000, i);  // high bits do not matter
    app.DrainCommandQueue();
    ASSERT_EQ(ran.size(), 152u);
    for (int32_t i = 0; i < 150; ++i)
        EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_EQ(ran[150], 1000);
    EXPECT_EQ(ran[151], 1001);
    EXPECT_EQ(app.QueuedCommandCount(), 0u);
}

TEST_F(MainLoopTest, MessageWaitTimeAndFastModeTables) {
    COrvikApp& app = *shell.app;
    app.SetMessageWaitValue(1000);
    // The settings dialog's three waits, 3, 5 and 8, grow from short to long; 8 and a damaged byte lie past the
    // table and read its last entry.
    const std::pair<uint8_t, uint32_t> waits[] = {{0, 4000}, {1, 1000}, {2, 1750}, {3, 2500}, {5, 4000},
                                                  {7, 5500}, {8, 5500}, {255, 5500}};
    for (const auto& [speed, expected] : waits) {
        shell.data.SetMessageSpeed(speed);
        EXPECT_EQ(app.GetMessageWaitTime(), expected) << int(speed);
    }

    struct Case {
        bool fast;
        int32_t value;
        uint32_t index;
        int32_t step, limit, expected;
    };
    const Case cases[] = {
        {false, 10, 0, 5, 12, 15},  {false, 10, 9, 5, 0, 15},  // outside fast mode the limit is ignored
        {true, 10, 0, 5, 100, 25},  {true, 10, 1, 5, 100, 40}, {true, 10, 4, 5, 100, 25},
        {true, 10, 5, 5, 100, 15},  {true, 10, 1, 5, 30, 30},  // index 5 and up: factor 1; capped at the limit
    };
    shell.data.SetMessageSpeed(6);
    shell.data.SetHorseSpeed(4);
    for (const Case& c : cases) {
        if (IsFastMode() != c.fast)
            ToggleFastMode();
        EXPECT_EQ(AdvanceWithFastMode(c.value, c.index, c.step, c.limit), c.expected) << c.fast << " " << c.index;
        EXPECT_EQ(GetFastModeWaitMs(), c.fast ? 250u : 1000u);
    }
    EXPECT_EQ(shell.data.GetMessageSpeed(), 1);  // fast mode sets both speeds to 1 ...
    ToggleFastMode();
    EXPECT_EQ(shell.data.GetMessageSpeed(), 6);  // ... and gives them back when it ends
    EXPECT_EQ(shell.data.GetHorseSpeed(), 4);
}

TEST_F(MainLoopTest, EachStepOfAGameHandsTheRulesTheProgramsFastModeAndWaits) {
    COrvikApp& app = *shell.app;
    app.SetGameRunning(true);
    struct Step {
        bool toggleFastMode;
        int32_t fixWait, messageWait;
        bool fast;
    };
    // The fast mode of the overlay's menu and the settings' waits, changed between steps, reach the next step.
    const Step steps[] = {{false, 15, 1000, false}, {true, 30, 2000, true}, {false, 1, 0, true}, {true, 15, 1000, false}};
    for (const Step& step : steps) {
        if (step.toggleFastMode)
            ToggleFastMode();
        app.SetFixWaitValue(step.fixWait);
        app.SetMessageWaitValue(step.messageWait);
        shell.campaign.taken.clear();
        shell.log.clear();
        EXPECT_TRUE(app.OnIdle(0));
        ASSERT_EQ(shell.campaign.taken.size(), 1u);
        EXPECT_EQ(shell.log, (test_support::CallLog{"campaign.StepTurnPhase"}));
        const SRulesSettings& taken = shell.campaign.taken.front();
        EXPECT_EQ(taken.fastMode, step.fast);
        EXPECT_EQ(taken.fixWaitValue, static_cast<uint32_t>(step.fixWait));
        EXPECT_EQ(taken.messageWaitValue, static_cast<uint32_t>(step.messageWait));
    }
    app.SetGameRunning(false);
}

TEST_F(MainLoopTest, WaitsPumpPacedFramesOnTheTestClock) {
    EXPECT_EQ(WaitMilliseconds(0), 0u);
    EXPECT_EQ(view->frames, 0);  // no pumping for a zero wait
    const uint64_t before = shell.clock.Elapsed();
    const uint64_t elapsed = WaitMilliseconds(100);
    EXPECT_GE(elapsed, 100u);
    // Each frame waits its 16 ms on the clock, so a 100 ms wait takes a handful of frames, not thousands.
    EXPECT_GE(view->frames, 6);
    EXPECT_LE(view->frames, 8);
    EXPECT_EQ(shell.clock.Elapsed() - before, elapsed * 1'000'000);

    shell.app->SetFixWaitValue(15);
    const int framesBefore = view->frames;
    WaitFixTicks6(2);  // 180 ms
    EXPECT_GE(view->frames - framesBefore, 11);
    EXPECT_LE(view->frames - framesBefore, 13);
}

TEST_F(MainLoopTest, IdleMainLoopWaitsOneFrameAtATimeInsteadOfSpinning) {
    COrvikApp& app = *shell.app;
    const uint64_t framesBefore = app.Pacer().FramesWaited();
    const uint64_t clockBefore = shell.clock.Elapsed();
    int viewFrames = 0;
    view->onFrame = [&] { ++viewFrames; };
    // The test clock moves only when the loop waits for a frame (a loop that spun would never get here);
    // once 160 ms have gone by, quit.
    std::thread quitter([&] {
        while (shell.clock.Elapsed() < 160'000'000)
            std::this_thread::yield();
        shell.Window().PostQuit(0);
    });
    EXPECT_EQ(app.Run(), 0);
    quitter.join();
    const uint64_t frames = app.Pacer().FramesWaited() - framesBefore;
    const uint64_t waited = (shell.clock.Elapsed() - clockBefore) / 1'000'000;
    EXPECT_GE(frames, 10u);
    // Every idle pass waited a whole frame (the first may go at once).
    EXPECT_GE(waited + 16, frames * 16);
    EXPECT_LE(waited, frames * 16);
    EXPECT_EQ(viewFrames, 0);  // nothing pumped the view: the loop only waited
}

TEST_F(MainLoopTest, AFrameDriverTakesEveryFrameOfTheWaitsInPlaceOfThePacersOwnWait) {
    // A run driven frame by frame moves the clock itself: the wait's frames are its calls, one each, numbered
    // on from the frames before, and the pacer neither sleeps nor waits for a present between them.
    CFramePacer& pacer = shell.app->Pacer();
    int presentWaits = 0;
    pacer.SetPresentWait([&] {
        ++presentWaits;
        return false;
    });
    std::vector<uint64_t> driven;
    pacer.SetFrameDriver([&](uint64_t frame) {
        driven.push_back(frame);
        shell.clock.Advance(CFramePacer::kFrameMilliseconds);
    });
    const uint64_t framesBefore = pacer.FramesWaited();
    const uint64_t clockBefore = shell.clock.Elapsed();
    WaitMilliseconds(100);
    pacer.SetFrameDriver(nullptr);
    pacer.SetPresentWait(nullptr);
    ASSERT_FALSE(driven.empty());
    for (size_t i = 0; i < driven.size(); ++i)
        EXPECT_EQ(driven[i], framesBefore + 1 + i);
    EXPECT_EQ(pacer.FramesWaited(), framesBefore + driven.size());
    EXPECT_EQ(presentWaits, 0);
    EXPECT_EQ(shell.clock.Elapsed() - clockBefore, driven.size() * CFramePacer::kFrameMilliseconds * 1'000'000);
    EXPECT_EQ(driven.size(), 7u);  // the frames that cover 100 ms, 16 ms each
}

TEST_F(MainLoopTest, IdleHandlerActsOnTheApplicationState) {
    COrvikApp& app = *shell.app;
    app.SetAppState(APP_STATE_TO_TITLE);
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_EQ(app.GetAppState(), APP_STATE_RUNNING);
    std::vector<uint32_t> commands;
    view->onCommand = [&](uint32_t id, int32_t) {
        commands.push_back(id);
        return 0;
    };
    app.DrainCommandQueue();
    EXPECT_EQ(commands, std::vector<uint32_t>{ID_CMD_TITLE});

    app.SetAppState(APP_STATE_QUIT);
    EXPECT_FALSE(app.OnIdle(1));
    app.DrainCommandQueue();
    EXPECT_EQ(commands.back(), ID_CMD_CLOSING);

    shell.Window().Send(platform::window::WM_SIZE, platform::window::SIZE_MINIMIZED);
    EXPECT_FALSE(app.OnIdle(2));  // a minimised window is closed directly
    EXPECT_EQ(app.QueuedCommandCount(), 0u);
    platform::window::Message message;
    ASSERT_TRUE(shell.Window().Queue().Peek(&message, true));
    EXPECT_EQ(message.message, platform::window::WM_CLOSE);

    // The title's wait unwinds at once when the state changes under it.
    app.SetAppState(APP_STATE_RUNNING);
    app.SetTitleRunning(true);
    view->onFrame = [&] { app.SetAppState(APP_STATE_TO_TITLE); };
    EXPECT_FALSE(app.OnIdle(3));
    EXPECT_EQ(app.GetAppState(), APP_STATE_RUNNING);
}

TEST_F(MainLoopTest, QuitMetInsideANestedWaitEndsTheMainLoop) {
    COrvikApp& app = *shell.app;
    int waits = 0;
    view->onCommand = [&](uint32_t id, int32_t) {
        if (id != kTestCommand)
            return 1;
        shell.Window().PostQuit(0);
        for (;; ++waits) {
            PumpFrame();
            if (waits >= 100) {
                ADD_FAILURE() << "the quit did not unwind the wait";
                return 0;
            }
        }
    };
    app.PostCommand(kTestCommand, 0);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(app.IsQuitSeen());
    EXPECT_EQ(waits, 0);
}

TEST_F(MainLoopTest, ReturnToTitleWithoutQuestionStopsSoundAndUnwindsTheNextFrame) {
    COrvikApp& app = *shell.app;
    app.SetGameRunning(true);
    app.SetGameModified(true);
    app.SetTurnPhase(2);
    ExecuteCommand(ID_CMD_RETURN_TO_TITLE, 0);
    EXPECT_TRUE(shell.dialogs.questions.empty());
    EXPECT_EQ(shell.Count("sound.StopBgm 1000"), 1u);
    EXPECT_EQ(shell.Count("sound.StopSe -1 100"), 1u);
    EXPECT_EQ(shell.Count("screen.HideAllLayouts"), 1u);
    EXPECT_EQ(app.GetAppState(), APP_STATE_TO_TITLE);
    EXPECT_FALSE(app.IsGameRunning());
    EXPECT_FALSE(app.IsGameModified());
    EXPECT_EQ(app.GetTurnPhase(), 0);
    EXPECT_THROW(PumpFrame(), orvik_plume::CUserException*);

    // Asked and answered No: nothing changes but the panel and message window coming back.
    app.SetAppState(APP_STATE_RUNNING);
    shell.dialogs.answer = ICommonDialogs::IDNO;
    ExecuteCommand(ID_CMD_NEW_GAME, 0);
    EXPECT_EQ(shell.dialogs.questions.size(), 1u);
    EXPECT_EQ(app.GetAppState(), APP_STATE_RUNNING);
    EXPECT_EQ(shell.log.back(), "screen.ShowLayout 6 on");
}

}  // namespace
