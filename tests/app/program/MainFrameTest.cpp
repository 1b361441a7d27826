/*
 * Drives the main frame through a simulated shell and checks which calls it makes on views, sound,
 * screen and dialogs, and in what order. The shell records these calls as texts in one log, with
 * views named by their type number, and the fixture empties the log after start-up so that a test
 * sees its own calls. Input comes as window messages, as commands or as direct calls on the frame.
 * The layout of the message window is a plain calculation and is tested without the shell.
 */
#include "app/program/MainLoop.h"
#include "util/MessageTable.h"
#include "platform/window/VirtualKeys.h"
#include "support/ShellFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::window;
using test_support::CallLog;
using test_support::ShellFixture;

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell.Start();
        ASSERT_TRUE(shell.started);
        // Work queued during start-up is finished first, or its calls would appear in the log of
        // the test.
        shell.DrainStartup();
        shell.log.clear();
    }
    CMainFrame& frame() { return shell.Frame(); }
    ShellFixture shell;
};

TEST_F(MainFrameTest, SwitchingAwayAndBackMakesAFreshViewAndTheSameTypeChangesNothing) {
    ASSERT_TRUE(frame().SwitchView(VIEW_EDIT_MAIN));
    test_support::RecordingView* firstEditor = shell.views.made[VIEW_EDIT_MAIN];
    // The new view is made before the old one is deactivated, so if it cannot be made the current
    // view is still in use. Number 18 is the start-up view and 5 the main editor.
    const CallLog firstSwitch = {"view5.new", "view18.deactivate", "view5.activate", "view5.enter", "view5.afterEnter"};
    EXPECT_EQ(shell.log, firstSwitch);

    shell.log.clear();
    ASSERT_TRUE(frame().SwitchView(VIEW_EDIT_MAIN));  // already current: nothing happens
    EXPECT_TRUE(shell.log.empty());
    EXPECT_EQ(frame().GetCurrentView(), firstEditor);

    ASSERT_TRUE(frame().SwitchView(VIEW_EDIT_FACE));
    EXPECT_EQ(shell.views.live["view5"], 1);  // the left view stays, inactive
    shell.log.clear();
    ASSERT_TRUE(frame().SwitchView(VIEW_EDIT_MAIN));
    // The old editor is deleted and made anew when its type is entered again, not when it is left.
    // From here on firstEditor points to a deleted view and must not be used.
    const CallLog back = {"view5.delete", "view5.new", "view7.deactivate", "view5.activate", "view5.enter", "view5.afterEnter"};
    EXPECT_EQ(shell.log, back);
    EXPECT_NE(frame().GetCurrentView(), nullptr);
    EXPECT_EQ(shell.views.live["view5"], 1);
    EXPECT_EQ(frame().GetCurrentType(), VIEW_EDIT_MAIN);
    EXPECT_EQ(frame().ViewCount(), 3u);  // start-up, editor main, face editor: one per type
}

TEST_F(MainFrameTest, CommandsGoToTheViewFirstThenTheFrameByTheirLowSixteenBits) {
    std::vector<uint32_t> seen;
    // A handler returns 0 when it has dealt with the command and 1 to pass it on to the frame.
    shell.views.made[VIEW_STARTUP]->onCommand = [&](uint32_t id, int32_t) {
        seen.push_back(id);
        return id == ID_CMD_EDITOR ? 0 : 1;  // the view keeps the editor command to itself
    };
    EXPECT_EQ(ExecuteCommand(ID_CMD_EDITOR, 0), 0);
    EXPECT_EQ(frame().GetCurrentType(), VIEW_STARTUP);
    // The bits above the low sixteen are set here, yet the frame still recognises the command. The
    // view has seen this one as well, since it is asked first.
    EXPECT_EQ(ExecuteCommand(0x30000 | ID_CMD_EDIT_ITEM, 0), 0);
    EXPECT_EQ(frame().GetCurrentType(), VIEW_EDIT_ITEM);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(ExecuteCommand(12345, 0), 1);  // nobody's command
}

TEST_F(MainFrameTest, FollowUpOfAStartEndSwitchIsPostedOnlyWhenTheSwitchWorked) {
    COrvikApp& app = *shell.app;
    shell.views.unavailable[VIEW_START_END] = true;
    ExecuteCommand(ID_CMD_OPENING, 0);
    EXPECT_EQ(frame().GetCurrentType(), VIEW_STARTUP);
    EXPECT_EQ(app.QueuedCommandCount(), 0u);

    shell.views.unavailable.clear();
    std::vector<uint32_t> startEndCommands;
    // The start-end view does not exist until the switch makes it, so its handler is attached at
    // the moment it is created.
    shell.views.onMake = [&](int type, test_support::RecordingView& view) {
        if (type == VIEW_START_END)
            view.onCommand = [&](uint32_t id, int32_t) {
                startEndCommands.push_back(id);
                return 0;
            };
    };
    ExecuteCommand(ID_CMD_ENDING, 0);
    EXPECT_EQ(frame().GetCurrentType(), VIEW_START_END);
    // The follow-up waits in the application's queue and reaches the new view only when the queue
    // is drained, after the switch is complete.
    app.DrainCommandQueue();
    EXPECT_EQ(startEndCommands, std::vector<uint32_t>{ID_CMD_PLAY_ENDING});
}

TEST_F(MainFrameTest, HexBattleSwitchFadesToBlackFirst) {
    struct HexViews : IHexBattleViews {
        CBaseView* CreateHexWarView() override { return new CBaseView(); }
    } hex;
    // The hex battle view comes from this service and not from the shell's own view maker, so the
    // service must be set before the switch.
    shell.app->Services().battle = &hex;
    ASSERT_TRUE(frame().SwitchView(VIEW_HEX_WAR));
    EXPECT_EQ(shell.Count("screen.BeginFadeToBlack 1000"), 1u);
    EXPECT_EQ(shell.screen.fadeSteps, 0);  // stepped until the fade was over
}

TEST_F(MainFrameTest, CloseWhileTheQuestionIsOpenIsIgnoredAndYesLeadsToTheCloseSequence) {
    COrvikApp& app = *shell.app;
    CMainWindow& window = shell.Window();
    int nestedCloses = 0;
    shell.dialogs.whileAsking = [&] {
        // The count proves that the second close really was sent while the question was open, so
        // the single question below is not due to a missing message.
        ++nestedCloses;
        window.Send(WM_CLOSE);  // a second close while the question is open
    };
    std::string messages;
    // The table is built from empty lines up to the last id needed, with text at two of them. This
    // relies on the unsaved question having a lower line number than the ordinary one.
    for (uint32_t line = 0; line <= CMainFrame::kConfirmCloseLine; ++line)
        messages += std::string(line == CMainFrame::kConfirmCloseLine ? "quit?" : line == CMainFrame::kConfirmCloseUnsavedLine ? "unsaved, quit?" : "") + "\r\n";
    ASSERT_TRUE(LoadMessageTable(messages.data(), static_cast<uint32_t>(messages.size())));
    shell.dialogs.answer = ICommonDialogs::IDNO;
    window.Send(WM_CLOSE);
    EXPECT_EQ(shell.dialogs.questions.back(), "quit?");
    EXPECT_EQ(shell.Count("dialogs.AskYesNoApp"), 1u);
    EXPECT_EQ(nestedCloses, 1);
    EXPECT_FALSE(frame().IsClosing());
    EXPECT_FALSE(window.IsDestroyed());

    shell.dialogs.whileAsking = nullptr;
    shell.dialogs.answer = ICommonDialogs::IDYES;
    // A modified game selects the other question, the one about unsaved changes.
    app.SetGameModified(true);
    window.Send(WM_CLOSE);
    EXPECT_EQ(shell.dialogs.questions.back(), "unsaved, quit?");
    EXPECT_TRUE(frame().IsClosing());
    // The log has not been cleared since the first close, so the view was asked once over both
    // attempts.
    EXPECT_EQ(shell.Count("view18.canClose"), 1u);
    EXPECT_FALSE(window.IsDestroyed());  // the first close only asks

    window.Send(WM_CLOSE);  // closing allowed: the window goes and the quit is posted
    EXPECT_TRUE(window.IsDestroyed());
    Message message;
    ASSERT_TRUE(window.Queue().Peek(&message, true));
    EXPECT_EQ(message.message, WM_QUIT);
}

TEST_F(MainFrameTest, ViewRefusingToCloseKeepsTheFrameOpen) {
    shell.views.made[VIEW_STARTUP]->canClose = false;
    shell.Window().Send(WM_CLOSE);
    EXPECT_FALSE(frame().IsClosing());
    // The quit command asks the view as well, so it cannot get round a refusal that stops an
    // ordinary close.
    ExecuteCommand(ID_CMD_QUIT_GAME, 0);
    EXPECT_FALSE(frame().IsClosing());
    shell.views.made[VIEW_STARTUP]->canClose = true;
    // The running flag is set so that the last check can show that an accepted quit clears it.
    shell.app->SetGameRunning(true);
    ExecuteCommand(ID_CMD_QUIT_GAME, 0);
    EXPECT_TRUE(frame().IsClosing());
    EXPECT_FALSE(shell.app->IsGameRunning());
}

TEST(MessageWindow, LayoutFollowsTheMeasuredTextHeight) {
    struct Case {
        int32_t measured;
        bool battle;
        int32_t lines, width, height, x, y;
    };
    // Lines counts those after the first at 24 units each, so 25 gives 1 and 72 gives 2. The
    // height is 50 plus 30 for each of them: 72 gives 110. The position keeps the right edge at
    // 1246 and the bottom edge at 639, so 1246 - 584 = 662 and 639 - 110 = 529. Battle changes the
    // width and with it the left edge.
    const Case cases[] = {
        {0, false, 0, 584, 50, 662, 589},  {24, false, 0, 584, 50, 662, 589}, {25, false, 1, 584, 80, 662, 559},
        {48, false, 1, 584, 80, 662, 559}, {72, false, 2, 584, 110, 662, 529}, {72, true, 2, 480, 110, 766, 529},
    };
    for (const Case& c : cases) {
        const SMessageWindowLayout layout = LayOutMessageWindow(c.measured, c.battle);
        EXPECT_EQ(layout.lines, c.lines) << c.measured;
        EXPECT_EQ(layout.width, c.width) << c.measured;
        EXPECT_EQ(layout.height, c.height) << c.measured;
        EXPECT_EQ(layout.slotX, c.x) << c.measured;
        EXPECT_EQ(layout.slotY, c.y) << c.measured;
    }
}

TEST_F(MainFrameTest, MessageWindowIsSizedMovedAndShownThroughTheScreenManager) {
    // A measured height of 72 leads to the two-line layout from the test above, 584 by 110 at
    // 662,529.
    shell.screen.measuredHeight = 72;
    frame().ShowMessage("three lines", true);
    EXPECT_EQ(shell.screen.paneTexts["TEXT_COMMON"], "three lines");
    EXPECT_EQ(shell.Count("screen.SetPaneSize 6 ICON_BG_LINE 584x110"), 1u);
    EXPECT_EQ(shell.Count("screen.MoveLayout 6 662,529"), 1u);
    EXPECT_EQ(shell.Count("screen.ShowLayout 6 on"), 1u);
    // The argument points into the frame's own stored text, so replacing that text must not
    // destroy the source before it has been copied.
    frame().ShowMessage(frame().GetMessageText(), true);  // its own text again; already visible
    EXPECT_EQ(shell.Count("screen.ShowLayout 6 on"), 1u);
    EXPECT_STREQ(frame().GetMessageText(), "three lines");
}

TEST_F(MainFrameTest, MinimiseAndActivationReachSoundInputAndTheView) {
    CMainWindow& window = shell.Window();
    window.Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_TRUE(frame().IsMinimised());
    window.Send(WM_SIZE, SIZE_RESTORED);
    window.Send(WM_SIZE, SIZE_RESTORED);  // only the first restore after a minimise counts
    // The restore resumes the sound and then enters the current view again without activating it,
    // since it was never deactivated.
    const CallLog expected = {"sound.Suspend", "sound.Resume", "view18.enter"};
    EXPECT_EQ(shell.log, expected);

    shell.log.clear();
    window.Send(WM_ACTIVATEAPP, 0);
    window.Send(WM_ACTIVATEAPP, 1);
    // Losing the focus mutes the sound effects. On return the input devices are acquired again
    // before the effects are switched back on.
    const CallLog activation = {"sound.MuteSe on", "screen.ReacquireInput", "sound.MuteSe off"};
    EXPECT_EQ(shell.log, activation);

    shell.log.clear();
    window.Send(WM_SYSKEYDOWN, VK_RETURN, 1);
    // Bit 30 of the message parameter says that the key was already down. Without that check,
    // holding the keys would switch the screen mode back and forth.
    window.Send(WM_SYSKEYDOWN, VK_RETURN, 1 | (intptr_t{1} << 30));  // the held key's repeat
    EXPECT_EQ(shell.log, CallLog{"screen.ToggleFullScreen"});

    shell.log.clear();
    // With closing disabled, the close entry of the system menu must not even reach the view or
    // open the question.
    window.EnableClose(false);
    window.Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(shell.log.empty());
}

}  // namespace
