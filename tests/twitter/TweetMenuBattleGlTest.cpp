// The overlay's small menu on the hex battle: its two entries leave the battle exactly as the battle's own
// menu buttons do, the same question asked and, on yes, the same end (the music and sounds stopped and the
// game ended, or the program's quit posted); on no the battle goes on untouched either way.
#include "commands/battle/BattleViewFixture.h"

#include "app/screen/CScreenPaneScreen.h"
#include "app/util/AppTypes.h"
#include "game/CHeadlessGameFlow.h"
#include "game/ScopedMessageTable.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/IPaneScreen.h"
#include "twitter/CBattleLeaveQuestions.h"
#include "twitter/TweetMenuEntries.h"

#include <memory>
#include <ostream>

namespace {

// Runs the same leaving action twice, by the battle's own button and by the overlay's menu, and
// compares what each left behind. Questions, presenter events and posted commands are gathered in
// shared lists that are emptied before each run.
class TweetMenuBattleGl : public battle_view_test::BattleViewFixture {
protected:
    static constexpr int32_t kMenuSlot = 129;

    void SetUp() override {
        // The macro returns from here if the base set-up failed, so nothing below works on missing
        // screens.
        ASSERT_NO_FATAL_FAILURE(BattleViewFixture::SetUp());
        paneScreen = std::make_unique<CScreenPaneScreen>(ui.Screens());
        // The pane screen is reached through a global pointer, so it has to be in place before a
        // dialog or menu opens.
        orvik_plume::SetPaneScreen(paneScreen.get());
        for (int32_t line : {1731, 1733})
            ui.messages[line] = "m" + std::to_string(line);
        // Each side gets a unit, and the defender's is made the current one with 6 move points, so
        // that the battle can be asked for that unit's turn.
        unit = field.Put(BATTLE_SIDE_DEFENDER, 3, 3);
        field.Put(BATTLE_SIDE_ATTACKER, 10, 10);
        unit->movePoints = 6;
        field.b.currentUnit = unit;
    }
    void TearDown() override {
        // The global pointer is cleared first, because the object it points to is destroyed with
        // the fixture, after this method.
        orvik_plume::SetPaneScreen(nullptr);
        BattleViewFixture::TearDown();
    }

    // What leaving did: the questions asked, what the rules presented, the commands posted, whether the game
    // ended.
    struct SOutcome {
        std::vector<std::string> questions;
        std::vector<std::string> presented;
        std::vector<uint32_t> posted;
        bool ended = false;
        // Compares all four members, so two ways of leaving are equal only if they asked,
        // presented, posted and ended alike.
        bool operator==(const SOutcome&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const SOutcome& o) {
            out << "asked";
            for (const std::string& q : o.questions)
                out << " " << q;
            out << "; presented";
            for (const std::string& e : o.presented)
                out << " " << e;
            out << "; posted";
            for (uint32_t c : o.posted)
                out << " " << c;
            return out << (o.ended ? "; ended" : "; went on");
        }
    };
    // The chosen yes or no is left alone, so one setting of it serves both runs of a case.
    void Reset() {
        questions.clear();
        posted.clear();
        field.w.presenter.events.clear();
    }
    SOutcome Outcome(bool ended) { return {questions, field.w.presenter.events, posted, ended}; }

    // The battle's own button of its functions sub-menu, clicked on the unit's turn.
    SOutcome ByBattleButton(const char* button) {
        Reset();
        // Each step waits for its layout before clicking: BTN_FUNC on the main menu opens the
        // sub-menu that holds the wanted button.
        Script({{Shown(LAYOUT_BTLMENUMAIN), [this] { ui.ClickPane(LAYOUT_BTLMENUMAIN, "BTN_FUNC"); }},
                {Shown(LAYOUT_BTLMENUSUB_04), [this, button] { ui.ClickPane(LAYOUT_BTLMENUSUB_04, button); }}});
        bool ended = false;
        try {
            // The headless flow reports the end of the game by throwing. Posting the quit command
            // returns normally, so it counts as not ended.
            screens.OnUnitFrame(field.b, unit);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
            ended = true;
        }
        ui.onFrame = nullptr;
        // Both clicks must have happened; otherwise an outcome with nothing in it could pass for a
        // battle left untouched.
        EXPECT_EQ(done, 2u) << button;
        return Outcome(ended);
    }
    // The overlay's menu opened over the battle view, its entry clicked and performed as the program does.
    SOutcome ByTweetMenu(const char* pane) {
        Reset();
        Script({{Shown(kMenuSlot), [this, pane] { ui.ClickPane(kMenuSlot, pane); }}});
        // The finder passed in hands over this fixture's view, as no running program is there to
        // supply a current battle view.
        CBattleLeaveQuestions battle([this]() -> IBattleLeaveQuestions* { return &view.LeaveQuestions(); });
        bool ended = false;
        try {
            // The menu runs to its end and returns the chosen action before that action is
            // performed, so the question comes up after the menu has finished.
            PerformTweetMenuAction(RunTweetMenu(kTweetViewHexBattle, false), battle);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
            ended = true;
        }
        ui.onFrame = nullptr;
        EXPECT_EQ(done, 1u) << pane;
        return Outcome(ended);
    }

    // The battle's questions read the game's message table.
    kvtest::ScopedMessageTable messageTable{{{2422, "m2422"}, {1984, "m1984"}}};
    std::unique_ptr<CScreenPaneScreen> paneScreen;
    SGeneralData* unit = nullptr;
};

TEST_F(TweetMenuBattleGl, EachBattleEntryLeavesAsTheBattlesOwnButton) {
    // The two entries end differently on yes: returning to the title stops music and sounds and
    // ends the game with no command posted, while quitting only posts the command. On no, just the
    // question remains.
    const SOutcome toTitle{{"m2422"}, {"stopbgm", "stopse:-1"}, {}, true};
    const SOutcome quit{{"m1984"}, {}, {ID_CMD_QUIT_GAME}, false};
    const SOutcome stayTitle{{"m2422"}, {}, {}, false};
    const SOutcome stayQuit{{"m1984"}, {}, {}, false};
    struct Case {
        const char* entry;
        const char* button;
        bool yes;
        const SOutcome& expected;
    } cases[] = {
        {"BTN_MENU_even_002", "BTN_FUNC_RESTART", true, toTitle},
        {"BTN_MENU_even_002", "BTN_FUNC_RESTART", false, stayTitle},
        {"BTN_MENU_even_003", "BTN_FUNC_EXIT", true, quit},
        {"BTN_MENU_even_003", "BTN_FUNC_EXIT", false, stayQuit},
    };
    for (const Case& c : cases) {
        // Set once for both runs, so the button and the overlay get the same reply.
        answer = c.yes;
        const SOutcome own = ByBattleButton(c.button);
        const SOutcome overlay = ByTweetMenu(c.entry);
        // The battle's own button is checked against the fixed expectation first, then the overlay
        // against the button, so a failure tells which of the two ways strayed.
        EXPECT_EQ(own, c.expected) << c.button << " " << c.yes;
        EXPECT_EQ(overlay, own) << c.entry << " " << c.yes;
        EXPECT_FALSE(ui.IsLayoutVisible(kMenuSlot));
    }
}

TEST_F(TweetMenuBattleGl, TheOverlaysEntriesAskOnTheBattlesOwnDialog) {
    // The battle screens as the program has them: the question is the battle's placed yes/no dialog.
    std::vector<uint32_t> programPosted;
    // Leaving ask empty makes the screens put the question on their own dialog instead of handing
    // it to a test callback. Posted commands go to a local list, which is declared earlier so that
    // it outlives the screens.
    commands::CBattleScreens program{
        ui.Screens(),
        {.switchToBattleView = [] {},
         .ask = {},
         .runKeypad = {},
         .postCommand = [&](uint32_t command) { programPosted.push_back(command); },
         .holdMouse = {}}};
    program.OnBattleBegin(field.b);
    CBattleLeaveQuestions battle([&program]() -> IBattleLeaveQuestions* { return &program; });
    struct Case {
        ETweetMenuAction action;
        const char* answer;
        const char* question;
        std::vector<uint32_t> posted;
        bool ended;
    } cases[] = {
        {ETweetMenuAction::kBattleReturnToTitle, "BTN_YES", "m2422", {}, true},
        {ETweetMenuAction::kBattleReturnToTitle, "BTN_NO", "m2422", {}, false},
        {ETweetMenuAction::kBattleQuit, "BTN_YES", "m1984", {ID_CMD_QUIT_GAME}, false},
        {ETweetMenuAction::kBattleQuit, "BTN_NO", "m1984", {}, false},
    };
    constexpr int32_t kQuestionSlot = CCommonYesNoSafeDialog::kSlot;
    for (const Case& c : cases) {
        programPosted.clear();
        std::string shown;
        // The step captures this round's locals by reference, so the frame callback is cleared
        // below before they go out of scope.
        Script({{Shown(kQuestionSlot), [&] {
                     // The question may stand in either of two text panes, so the visible one is
                     // read. This comes before the click, which closes the dialog. If neither
                     // shows, the text stays empty and the comparison below fails.
                     for (const char* pane : {"TEXT_COMMON", "TEXT_BATTLE"})
                         if (ui.IsPaneVisible(kQuestionSlot, pane))
                             shown = ui.PaneText(kQuestionSlot, pane);
                     ui.ClickPane(kQuestionSlot, c.answer);
                 }}});
        bool ended = false;
        try {
            PerformTweetMenuAction(c.action, battle);
        } catch (const CHeadlessGameFlow::CGameEnded&) {
            ended = true;
        }
        ui.onFrame = nullptr;
        EXPECT_EQ(shown, c.question) << c.answer;
        EXPECT_EQ(programPosted, c.posted) << c.question << " " << c.answer;
        EXPECT_EQ(ended, c.ended) << c.question << " " << c.answer;
        // Either answer must take the dialog down, or the next round would find it already open
        // and click too early.
        EXPECT_FALSE(ui.IsLayoutVisible(kQuestionSlot));
    }
}

}  // namespace
