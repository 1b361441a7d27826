/*
 * Runs CTitleView against a scripted host and checks which step, mode, layouts, music and posted
 * commands result. The fixture activates the view before each test, and a test then queues menu
 * choices and dialog results and calls OnFrame a counted number of times. The view reaches the
 * outside through FakeTitleHost, which records some calls in plain fields and others in a text
 * log. Queued values are used up as they are read, so the number of frames and the order of the
 * scripts have to match the path under test.
 */
#include "app/util/AppTypes.h"
#include "app/title/CTitleView.h"
#include "app/ITitleHost.h"
#include "app/screen/LayoutSlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// Records what the title view does and answers its dialogs from scripts.
class FakeTitleHost : public ITitleHost {
public:
    // Tests read this map with operator[], so a slot that was never touched reads as hidden, the
    // same as one hidden by an explicit call.
    void ShowLayout(int32_t slot, bool show) override { shown[slot] = show; }
    void SetLayoutAlpha(int32_t slot, uint8_t alpha) override { alphas[slot] = alpha; }
    void HideAllLayouts() override { shown.clear(); }
    void InvalidateSlot(int32_t) override {}
    void SetStateRulerColour(int32_t state, int32_t ruler) override { owners[state] = ruler; }
    void ColourMapFromScenario() override { Log("colour map"); }
    void RequestMapRefresh() override {}
    void ReleaseFaceTextures() override {}
    bool IsSePlaying(int32_t) override { return false; }
    void StopSe(int32_t, int32_t) override {}
    int32_t GetCurrentBgm() override { return bgm; }
    void PlayBgm(int32_t music, bool) override { bgm = music; }
    void StopBgm(int32_t) override { bgm = -1; }
    void FadeIn(int32_t, int32_t) override { Log("fade in"); }
    void FadeOut(int32_t, int32_t) override {}
    void FadeMenuOut(int32_t) override {}
    void PostCommand(uint32_t id) override { posts.push_back(id); }
    void RequestQuit() override { Log("quit"); }
    void SetTitleRunning(bool running) override { titleRunning = running; }
    void SetGameRunning(bool running) override { gameRunning = running; }
    void SetEditorRunning(bool running) override { editorRunning = running; }
    void SetFadeInRequest(bool) override {}
    // Clearing comes before setting, so a bit named in both masks ends up set.
    void ChangeOptionFlags(uint8_t clear, uint8_t set) override { options = (options & ~clear) | set; }
    void ShowTweetButton(bool) override {}
    void OpenTitleDialogs(bool) override {}
    void PrepareTitleMenu() override {}
    void RestartMenuAnimation() override {}
    // Hands out each queued choice once. An empty queue gives 0, which stands for a frame in which
    // nothing was picked, so extra frames do not repeat a choice.
    uint32_t TakeMenuChoice() override {
        const uint32_t choice = choices.empty() ? 0 : choices.front();
        if (!choices.empty())
            choices.pop_front();
        return choice;
    }
    int RunLoadGame() override { return Next("load"); }
    void CloseLoadGame() override {}
    // Keeps the flag of every call in order, so a test can tell a first visit from a return to the
    // same dialog.
    int RunScenarioSelect(bool cameBack) override {
        scenarioCameBack.push_back(cameBack);
        return Next("scenario");
    }
    void CloseScenarioSelect() override {}
    int RunRulerSelect(bool cameBack) override {
        rulerCameBack.push_back(cameBack);
        return Next("rulers");
    }
    // The choice is written on every call, whatever the scripted result is. The tests give it a
    // meaning together with result 0, where it names the step to go back to.
    int RunConfirm(int32_t* choice) override {
        *choice = confirmChoice;
        return Next("confirm");
    }
    void CloseConfirm() override {}
    bool AskYesNo(int32_t line, int32_t placement) override {
        asked.push_back(line * 100 + placement);
        return answerYes;
    }
    void ShowNotAvailable() override { Log("not available"); }
    bool CanBeginGame() override { return canBegin; }
    void ShowGameNotAvailable() override { Log("game not available"); }
    bool IsEditorAvailable() override { return editorAvailable; }
    void LoadScenarioList() override { Log("list"); }
    void FreeScenarioList() override { Log("free list"); }
    void ScanUserFaceFiles() override { Log("faces"); }
    void ClearLoadedGameName() override {}
    void ClearFastMode() override {}
    void WriteOptions() override { Log("write options"); }
    void RunNewGameSetup() override { Log("set-up"); }
    int32_t GetScenarioKind() override { return scenarioKind; }
    int32_t GetScenarioTitleBgm() override { return 40; }
    int32_t GetGameStartBgm() override { return startBgm; }
    bool StartTitleDisplay() override { return displayShown; }
    // Counts down on each question and stays true once it has run out. With displayFrames at 2 the
    // answers are false, false, true.
    bool IsTitleDisplayDone() override { return displayFrames-- <= 0; }
    void PumpTitleDisplay() override {}

    void Log(const std::string& what) { log.push_back(what); }
    // Logs the dialog's name, then takes the next scripted result for it. A dialog without a
    // script, or with a used-up one, returns 0, which the tests treat as cancelled, so a test must
    // queue a 1 for every dialog that is to be accepted.
    int Next(const std::string& dialog) {
        Log(dialog);
        std::deque<int>& script = results[dialog];
        if (script.empty())
            return 0;
        const int result = script.front();
        script.pop_front();
        return result;
    }
    bool Logged(const std::string& what) const { return std::find(log.begin(), log.end(), what) != log.end(); }

    std::map<int32_t, bool> shown;
    std::map<int32_t, uint8_t> alphas;
    std::map<int32_t, int32_t> owners;
    std::map<std::string, std::deque<int>> results;
    std::deque<uint32_t> choices;
    std::vector<uint32_t> posts;
    std::vector<std::string> log;
    std::vector<bool> scenarioCameBack;
    std::vector<bool> rulerCameBack;
    std::vector<int32_t> asked;
    // -1 means no music is playing, which is also what StopBgm leaves behind, so it stays distinct
    // from music 0 of the title.
    int32_t bgm = -1;
    int32_t confirmChoice = 0;
    int32_t scenarioKind = 0;
    int32_t startBgm = 5;
    int displayFrames = 0;
    // Starts with bit 0x10 set so that a test can see the view clear it.
    uint8_t options = 0x10;
    bool answerYes = true;
    bool titleRunning = true;
    bool gameRunning = false;
    bool editorRunning = false;
    bool editorAvailable = true;
    bool canBegin = true;
    bool displayShown = true;
};

// Every test starts from an activated view, so the log already holds what activation wrote and the
// title music is already playing.
class TitleViewTest : public ::testing::Test {
protected:
    void SetUp() override { view.OnActivateView(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            view.OnFrame();
    }
    // Has to stay declared before the view: members are built in this order and destroyed in
    // reverse, so the host exists for as long as the view refers to it.
    FakeTitleHost host;
    CTitleView view{host};
};

// The activation being checked is the one in SetUp; the second half deactivates the view and
// expects the menu to go and the scenario list to be freed.
TEST_F(TitleViewTest, ActivationShowsTheTitleAndItsMenuWithTheTitleMusic) {
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_BG]);
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]);
    EXPECT_TRUE(host.shown[LAYOUT_FADE]);
    EXPECT_FALSE(host.shown[LAYOUT_EDIT_TITLE_DISPLAY]);
    EXPECT_EQ(host.bgm, 0);
    EXPECT_TRUE(host.Logged("list"));
    view.OnActivateView(false);
    EXPECT_FALSE(host.shown[LAYOUT_TITLE_MENU]);
    EXPECT_TRUE(host.Logged("free list"));
}

// The same choice is queued twice because the first one is consumed. Refusing must post nothing,
// and the final comparison with a one-element vector also shows that accepting posts the command
// once only.
TEST_F(TitleViewTest, ExitAsksAndQuitsOnlyOnYes) {
    host.answerYes = false;
    host.choices = {CTitleView::kMenuExit};
    Frames(1);
    EXPECT_TRUE(host.posts.empty());
    host.answerYes = true;
    host.choices = {CTitleView::kMenuExit};
    Frames(1);
    ASSERT_EQ(host.asked.size(), 2u);
    EXPECT_EQ(host.asked[1], 1984 * 100 + 29);
    EXPECT_EQ(host.posts, std::vector<uint32_t>{ID_CMD_QUIT_GAME});
}

TEST_F(TitleViewTest, EditorEntryStartsTheEditor) {
    host.choices = {CTitleView::kMenuEditor};
    Frames(1);
    EXPECT_EQ(host.posts, std::vector<uint32_t>{ID_CMD_EDITOR});
    EXPECT_TRUE(host.editorRunning);
    EXPECT_TRUE(host.Logged("faces"));
    EXPECT_FALSE(host.shown[LAYOUT_TITLE_MENU]);
}

// The menu must still be showing after the notice, since no editor view takes over the screen.
TEST_F(TitleViewTest, WithoutTheEditorItsEntryIsToldAndTheMenuStays) {
    host.editorAvailable = false;
    host.choices = {CTitleView::kMenuEditor};
    Frames(1);
    EXPECT_TRUE(host.Logged("not available"));
    EXPECT_TRUE(host.posts.empty());
    EXPECT_FALSE(host.editorRunning);
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]);
}

// Walks the whole path one frame per step: scenario, rulers, confirmation, set-up, then the title
// display until it reports that it is done. The scripts return 1 for each dialog, which moves on
// to the next step.
TEST_F(TitleViewTest, NewGameGoesThroughScenarioRulersAndConfirmationToTheCampaign) {
    host.results["scenario"] = {1};
    host.results["rulers"] = {1};
    host.results["confirm"] = {1};
    host.choices = {CTitleView::kMenuNewGame};
    Frames(1);  // the menu choice and the scenario
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_RULERS);
    // The map counts distinct states, so 41 entries mean 41 different states were coloured. The
    // size is checked before owners[40] is read, because operator[] would add a missing key and
    // hide the gap.
    EXPECT_EQ(host.owners.size(), 41u) << "every state white before the scenario is chosen";
    EXPECT_EQ(host.owners[40], 255);
    EXPECT_TRUE(host.shown[LAYOUT_MAINMAP]) << "the map stays under the scenario list";
    EXPECT_EQ(host.alphas[LAYOUT_MAINMAP], 0);
    EXPECT_EQ(host.bgm, 1);
    Frames(1);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_CONFIRM);
    Frames(1);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_SETUP);
    EXPECT_TRUE(host.Logged("write options"));
    // Two frames of display are queued before the set-up frame. The two frames after it use up the
    // count, and the third one finds the display done and enters the game.
    host.displayFrames = 2;
    Frames(1);
    EXPECT_TRUE(host.Logged("set-up"));
    EXPECT_EQ(view.GetMode(), 1);
    // The mask 0x50 looks at bits 0x10 and 0x40 together. The options began at 0x10, so a result
    // of 0x40 means the first was cleared and the second was set.
    EXPECT_EQ(host.options & 0x50, 0x40);
    Frames(2);  // the title display runs
    EXPECT_TRUE(host.posts.empty());
    // Changed only after the set-up has run, so the test also requires the start music to be asked
    // for when the display ends and not remembered from earlier.
    host.startBgm = 1200;  // music from content plays music 2
    Frames(1);
    EXPECT_EQ(view.GetMode(), 0);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE);
    EXPECT_EQ(host.posts, std::vector<uint32_t>{ID_CMD_VIEW_COMMAND});
    EXPECT_TRUE(host.gameRunning);
    EXPECT_FALSE(host.titleRunning);
    EXPECT_EQ(host.bgm, 2);
}

// A campaign that cannot run yet: the new game is set up and its title display shown, then the user is told
// and the title menu comes back with the title still running.
TEST_F(TitleViewTest, ANewGameThatCannotBeginIsSetUpThenToldAndTheMenuComesBack) {
    host.canBegin = false;
    host.scenarioKind = 1;
    // Drops what activation logged in SetUp, so the searches below find entries of this new game
    // only.
    host.log.clear();
    host.results["scenario"] = {1};
    host.results["rulers"] = {1};
    host.results["confirm"] = {1};
    host.choices = {CTitleView::kMenuNewGame};
    // One frame of display: the first frame after the set-up still finds it running, and the
    // second finds it done and gives the notice.
    host.displayFrames = 1;
    Frames(4);  // scenario, rulers, confirmation, set-up
    ASSERT_EQ(view.GetMode(), 1);
    EXPECT_FALSE(host.Logged("game not available")) << "not before the display has run";
    Frames(2);
    const auto setUp = std::find(host.log.begin(), host.log.end(), "set-up");
    const auto told = std::find(host.log.begin(), host.log.end(), "game not available");
    // Both entries must be found before their positions are compared, since a missing one would be
    // end() and could still satisfy the order.
    ASSERT_NE(setUp, host.log.end());
    ASSERT_NE(told, host.log.end());
    EXPECT_LT(setUp, told);
    EXPECT_EQ(view.GetMode(), 0);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE);
    EXPECT_TRUE(host.posts.empty());
    EXPECT_FALSE(host.gameRunning);
    EXPECT_TRUE(host.titleRunning);
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]);
    EXPECT_FALSE(host.shown[LAYOUT_EDIT_TITLE_DISPLAY]);
    EXPECT_FALSE(host.shown[LAYOUT_MAINMAP]);
    EXPECT_EQ(host.bgm, 0);
    // Out of the black the display's closing fade left, before the notice.
    const auto fadeIn = std::find(host.log.begin(), host.log.end(), "fade in");
    ASSERT_NE(fadeIn, host.log.end());
    EXPECT_LT(fadeIn, told);

    // Without a title display the screen is not faded in again.
    host.log.clear();
    host.displayShown = false;
    // The scripts were emptied by the first run, so they are filled again; otherwise the scenario
    // would return 0 and count as cancelled.
    host.results["scenario"] = {1};
    host.results["rulers"] = {1};
    host.results["confirm"] = {1};
    host.choices = {CTitleView::kMenuNewGame};
    // Six frames cover the four steps up to the set-up and the end of the game start. Frames left
    // over find no menu choice and leave the menu alone.
    Frames(6);
    EXPECT_TRUE(host.Logged("game not available"));
    EXPECT_FALSE(host.Logged("fade in"));
}

// Cancelling means different things by history: on a first visit it leaves for the title, but
// after coming back from the confirmation it returns there, because a scenario has already been
// chosen.
TEST_F(TitleViewTest, CancellingTheScenarioReturnsToTheMenuFirstAndToTheConfirmationAfterComingBack) {
    host.choices = {CTitleView::kMenuNewGame};
    host.results["scenario"] = {0};
    Frames(1);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE);
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]);
    EXPECT_FALSE(host.shown[LAYOUT_MAINMAP]);
    EXPECT_EQ(host.bgm, 0);

    // Through to the confirmation, back to the scenario, then cancelled there.
    host.choices = {CTitleView::kMenuNewGame};
    // The 1 is for the way forward and the 0 for the second visit, after the confirmation has sent
    // the user back.
    host.results["scenario"] = {1, 0};
    host.results["rulers"] = {1};
    host.results["confirm"] = {0};
    host.confirmChoice = CTitleView::STEP_SCENARIO;
    Frames(3);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_SCENARIO);
    EXPECT_TRUE(view.HasCameBack());
    EXPECT_FALSE(view.KeepsMap());
    Frames(1);
    // The three visits are the one cancelled at first, the fresh start, and the return from the
    // confirmation; only the last carries the flag.
    EXPECT_EQ(host.scenarioCameBack, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_CONFIRM);
    EXPECT_TRUE(host.Logged("colour map"));
    EXPECT_FALSE(view.HasCameBack());
}

TEST_F(TitleViewTest, BackToTheRulersSkipsTheirCancelAndBackToTheTitleHidesTheMap) {
    host.choices = {CTitleView::kMenuNewGame};
    host.results["scenario"] = {1};
    host.results["rulers"] = {1, 0};
    // Both confirmations return 0 and differ only in confirmChoice: the first goes back to the
    // rulers, the second to the title.
    host.results["confirm"] = {0, 0};
    host.confirmChoice = CTitleView::STEP_RULERS;
    Frames(3);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_RULERS);
    Frames(1);  // cancelled, but the user came back: on to the confirmation
    EXPECT_EQ(host.rulerCameBack, (std::vector<bool>{false, true}));
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_CONFIRM);
    host.confirmChoice = CTitleView::STEP_NONE;
    Frames(1);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE);
    EXPECT_FALSE(host.shown[LAYOUT_MAINMAP]);
    EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]);
}

// This is the first visit to the rulers, so cancelling goes one step back to the scenario instead
// of on to the confirmation.
TEST_F(TitleViewTest, RulersCancelledGoesBackToTheScenarioWithoutKeepingTheMap) {
    host.choices = {CTitleView::kMenuNewGame};
    host.results["scenario"] = {1};
    host.results["rulers"] = {0};
    Frames(2);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_SCENARIO);
    EXPECT_FALSE(view.KeepsMap());
}

TEST_F(TitleViewTest, AConfirmationChoiceOutsideItsStepsGoesBackToTheTitle) {
    host.choices = {CTitleView::kMenuNewGame};
    host.results["scenario"] = {1};
    host.results["rulers"] = {1};
    host.results["confirm"] = {0};
    host.confirmChoice = CTitleView::STEP_SETUP;  // would begin the game unconfirmed
    Frames(3);
    EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE);
    // Two further frames give a wrongly accepted step the time to run its set-up, which the log
    // would then show.
    Frames(2);
    EXPECT_FALSE(host.Logged("set-up"));
}

TEST_F(TitleViewTest, ADialogNotInTheProgramIsToldAndTheMenuComesBack) {
    const struct {
        const char* dialog;
        uint32_t choice;
    } cases[] = {{"load", CTitleView::kMenuLoad}, {"scenario", CTitleView::kMenuNewGame}};
    for (const auto& c : cases) {
        // Cleared for each case, so the notice of the first dialog cannot satisfy the check for
        // the second.
        host.log.clear();
        host.results[c.dialog] = {ITitleHost::kNotAvailable};
        host.choices = {c.choice};
        // The second frame has no choice left and checks that the view rests at the menu instead
        // of trying the dialog again.
        Frames(2);
        EXPECT_TRUE(host.Logged("not available")) << c.dialog;
        EXPECT_EQ(view.GetStep(), CTitleView::STEP_NONE) << c.dialog;
        EXPECT_TRUE(host.shown[LAYOUT_TITLE_MENU]) << c.dialog;
        EXPECT_TRUE(host.posts.empty()) << c.dialog;
    }
}

// A loaded game skips the scenario, rulers and confirmation steps and enters the campaign in the
// same frame, with option bit 0x20 set.
TEST_F(TitleViewTest, LoadingAGameGoesToTheCampaignWithTheLoadedFlag) {
    host.choices = {CTitleView::kMenuLoad};
    host.results["load"] = {1};
    Frames(1);
    EXPECT_EQ(host.posts, std::vector<uint32_t>{ID_CMD_VIEW_COMMAND});
    EXPECT_TRUE(host.options & 0x20);
    EXPECT_TRUE(host.gameRunning);
    EXPECT_FALSE(host.titleRunning);
    EXPECT_TRUE(host.shown[LAYOUT_MAINMAP]);
}

// CanCloseFrame does more than answer: the call itself requests the quit and ends the title, so
// the checks after it depend on it having run.
TEST_F(TitleViewTest, ClosingQuitsAndEndsTheTitle) {
    EXPECT_TRUE(view.CanCloseFrame());
    EXPECT_TRUE(host.Logged("quit"));
    EXPECT_FALSE(host.titleRunning);
}

}  // namespace
