// A human ruler asked to send generals into a battle, clicked through the request's state and general
// dialogs on the demo layouts: Back starts the request over, No to the refusal keeps the dialog, busy
// generals of a joint attack cannot be ticked, and the two requests allow four and five generals.
#include "app/PresentedFrame.h"
#include "app/screen/LayoutSlots.h"
#include "commands/info/DemoGame.h"
#include "commands/requests/CBattleHelpCountryDialog.h"
#include "commands/requests/CBattleHelpGeneralDialog.h"
#include "commands/services/CProgramCampaign.h"
#include "game/AttackStart.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kStateSlot = commands::CBattleHelpCountryDialog::kSlot;
constexpr int32_t kHelpGeneralSlot = commands::CBattleHelpGeneralDialog::kSlot;
constexpr int32_t kQuestionSlot = 69;
constexpr uint8_t kTarget = 5;  // borders the human's states 1 and 2

// Rows are numbered with two digits from 0, so row 3 is NLIST_ROW_03.
std::string HelpRowPane(int row) {
    char name[32];
    std::snprintf(name, sizeof(name), "NLIST_ROW_%02d", row);
    return name;
}

// Steps run one after another, each once its slot has been on screen for a few frames.
class CScript {
public:
    struct SStep {
        int32_t slot;
        std::function<void()> act;
    };

    // Takes over the driver's frame callback and captures this, so the script must stay where it
    // is and live as long as frames are pumped. A script made later on the same driver replaces
    // the one before.
    CScript(test_support::UiDriver& ui, std::vector<SStep> steps) : m_ui(ui), m_steps(std::move(steps)) {
        m_ui.onFrame = [this](int frame) { OnFrame(frame); };
    }
    // True once the last step has been started, as m_next moves on before the step's act runs.
    bool Done() const { return m_next == m_steps.size(); }

private:
    void OnFrame(int frame) {
        // Counts the calls over the whole script; a step whose slot does not appear ends in an
        // exception that unwinds the modal loop instead of a hang.
        if (++m_frames > 1500)
            orvik_plume::ThrowUserException();
        // Done has to be tested first, or m_steps[m_next] would reach past the end. A hidden slot
        // or input still pending starts the wait again, so the frames counted are unbroken.
        if (Done() || !m_ui.IsLayoutVisible(m_steps[m_next].slot) || m_ui.InputPending()) {
            m_seenAt = -1;
            return;
        }
        if (m_seenAt < 0)
            m_seenAt = frame;
        // A slot first seen at frame 100 is acted on at frame 115.
        if (frame - m_seenAt < 15)
            return;
        // Without this reset a following step on the same slot would act without a wait of its
        // own.
        m_seenAt = -1;
        m_steps[m_next++].act();
    }

    test_support::UiDriver& m_ui;
    std::vector<SStep> m_steps;
    size_t m_next = 0;
    int m_seenAt = -1;
    int m_frames = 0;
};

class HelpRequestsGl : public ::testing::Test {
protected:
    void SetUp() override {
        // After a fatal failure in SetUp, GoogleTest does not run the test body, so the tests can
        // use game without checking it.
        ASSERT_TRUE(ui.Started()) << ui.Error();
        game = infotest::MakeDemoGame();
        ASSERT_NE(game, nullptr);
        decisions.game = game.get();
        // The decisions port is what leads the game's questions to the screen dialogs, so it and
        // its game pointer must be set before a request is made.
        game->SetPorts({.presenter = &presenter, .decisions = &decisions});
    }

    // An ally under attack (influence 3, at the target) asks the human ruler for protection.
    void StartProtectRequest() {
        SCountryData* target = game->Country(kTarget);
        target->owner = 3;
        target->attacker = 4;
        game->battle.country = target;
        // The asking influence is the one whose turn it is; the human is not the current one and
        // is passed to SendRequestedHelp by the tests.
        game->turn.currentInfluence = game->Influence(3);
        game->turn.currentRuler = game->Influence(3)->ruler;
    }

    // Collects generals from countries 0, 1 and 2 in list order, each governor first, and stops
    // adding at count. The result is shorter when fewer serve there, so a caller that depends on
    // the number should check the size.
    std::vector<SGeneralData*> ServingGenerals(int count) {
        std::vector<SGeneralData*> generals;
        for (uint8_t c : {0, 1, 2})
            for (SGeneralData* g = game->Country(c)->governor; g != nullptr; g = g->next)
                if (static_cast<int>(generals.size()) < count)
                    generals.push_back(g);
        return generals;
    }

    // The order of the members matters: the heap comes first, so it is there before the game is
    // made and goes after it, and the game comes last, so it is destroyed before the presenter and
    // the decisions whose addresses it was given.
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    CRecordingPresenter presenter;
    commands::CScreenHumanDecisions decisions;
    std::unique_ptr<CRunningGame> game;
};

TEST_F(HelpRequestsGl, BackFromTheGeneralsAsksForTheStateAgainWithNothingKept) {
    StartProtectRequest();
    // The general expected in row 0 of state 2's list, the one after its governor.
    SGeneralData* sent = game->Country(2)->governor->next;
    ASSERT_NE(sent, nullptr);
    int stateDialogs = 0;
    bool secondStayedOpen = false;
    CScript script(ui, {
        {kStateSlot, [&] { ++stateDialogs; ui.ClickPane(kStateSlot, "NLIST_ROW_00"); }},
        {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "BTN_CANCEL"); }},
        // A kept choice would end the fresh state dialog before anything is clicked.
        {kStateSlot, [&] {
             ++stateDialogs;
             secondStayedOpen = ui.IsLayoutVisible(kStateSlot) && !ui.IsLayoutVisible(kHelpGeneralSlot);
             ui.ClickPane(kStateSlot, "NLIST_ROW_01");
         }},
        {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "NLIST_ROW_00"); }},
        {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "BTN_WIZ_NEXT"); }},
    });
    SendRequestedHelp(*game, game->Influence(0));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(stateDialogs, 2);
    EXPECT_TRUE(secondStayedOpen);
    // Row 1 of the second state dialog gives state 2; nothing may remain of row 0, chosen in the
    // first.
    EXPECT_EQ(game->battle.sides[BATTLE_SIDE_DEFENDER_ALLY].country, game->Country(2));
    EXPECT_EQ(game->battle.supplies.allyUnits[0], sent);
    EXPECT_FALSE(ui.IsLayoutVisible(kStateSlot));
    EXPECT_FALSE(ui.IsLayoutVisible(kHelpGeneralSlot));
}

TEST_F(HelpRequestsGl, NoToTheRefusalKeepsTheDialogAndYesSendsNothing) {
    StartProtectRequest();
    const uint8_t trustBefore = game->Influence(0)->trust;
    bool maskUnderQuestion = false;
    bool stillOpenAfterNo = false;
    bool maskGoneAfterNo = false;
    CScript script(ui, {
        {kStateSlot, [&] { ui.ClickPane(kStateSlot, "BTN_CANCEL"); }},
        {kQuestionSlot, [&] {
             maskUnderQuestion = ui.IsLayoutVisible(LAYOUT_BLACK_MASK);
             ui.ClickPane(kQuestionSlot, "BTN_NO");
         }},
        {kStateSlot, [&] {
             // The state slot is on screen whenever this step runs, so what remains to check is
             // that the question and the mask are gone.
             stillOpenAfterNo = !ui.IsLayoutVisible(kQuestionSlot);
             maskGoneAfterNo = !ui.IsLayoutVisible(LAYOUT_BLACK_MASK);
             ui.ClickPane(kStateSlot, "NLIST_ROW_00");
         }},
        // A right click on the general dialog refuses too.
        {kHelpGeneralSlot, [&] { ui.RightClickAt(640, 360); }},
        {kQuestionSlot, [&] { ui.ClickPane(kQuestionSlot, "BTN_YES"); }},
    });
    SendRequestedHelp(*game, game->Influence(0));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(maskUnderQuestion);
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_TRUE(maskGoneAfterNo);
    EXPECT_EQ(game->battle.sides[BATTLE_SIDE_DEFENDER_ALLY].influence, nullptr);
    EXPECT_EQ(game->battle.supplies.allyUnits[0], nullptr);
    // Refusing has a price: trust must fall although nothing is sent.
    EXPECT_LT(game->Influence(0)->trust, trustBefore);
    EXPECT_FALSE(ui.IsLayoutVisible(LAYOUT_BLACK_MASK));
}

TEST_F(HelpRequestsGl, BusyGeneralsCannotBeTickedForAJointAttackAndAreLeftOutOfADefence) {
    // The same four busy generals go to both dialogs: the joint attack lists them locked, the
    // defence leaves them out.
    std::vector<SGeneralData*> candidates = ServingGenerals(4);
    for (SGeneralData* g : candidates)
        g->busy = 1;
    {
        commands::CBattleTogetherGeneralDialog dialog(*game, game->Country(0), candidates);
        int listed = -1;
        int tickable = -1;
        int tickedAfterClicks = -1;
        CScript script(ui, {
            {kHelpGeneralSlot, [&] {
                 listed = dialog.List().GetItemCount();
                 tickable = dialog.List().CountTickableRows();
                 ui.ClickPane(kHelpGeneralSlot, "NLIST_ROW_00");
             }},
            // Sorting writes the rows again; they stay locked.
            {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "HEAD_TXT_02"); }},
            {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "NLIST_ROW_01"); }},
            {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "BTN_WIZ_NEXT"); }},
            {kHelpGeneralSlot, [&] {
                 // The step before pressed Next with nothing ticked; that this step still finds
                 // the dialog open shows that an empty choice does not end it.
                 tickedAfterClicks = dialog.List().GetSelectedCount();
                 ui.ClickPane(kHelpGeneralSlot, "BTN_CANCEL");
             }},
        });
        EXPECT_EQ(dialog.DoModal(), commands::CBattleHelpGeneralDialog::kBackId);
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(listed, 4);
        EXPECT_EQ(tickable, 0);
        EXPECT_EQ(tickedAfterClicks, 0);
        EXPECT_TRUE(dialog.GetPositions().empty());
    }
    {
        commands::CBattleProtectGeneralDialog dialog(*game, game->Country(0), candidates);
        int listed = -1;
        CScript script(ui, {{kHelpGeneralSlot, [&] {
                                 listed = dialog.List().GetItemCount();
                                 ui.ClickPane(kHelpGeneralSlot, "BTN_CANCEL");
                             }}});
        EXPECT_EQ(dialog.DoModal(), commands::CBattleHelpGeneralDialog::kBackId);
        EXPECT_EQ(listed, 0);
    }
}

TEST_F(HelpRequestsGl, FiveGeneralsMayJoinAJointAttackAndFourAnAllysDefence) {
    const std::vector<SGeneralData*> candidates = ServingGenerals(6);
    ASSERT_EQ(candidates.size(), 6u);
    struct SCase {
        commands::EHelpRequest request;
        size_t allowed;
    };
    for (const SCase& c : {SCase{commands::EHelpRequest::Together, 5}, SCase{commands::EHelpRequest::Protect, 4}}) {
        SCOPED_TRACE(c.allowed);
        commands::CBattleHelpGeneralDialog dialog(*game, c.request, game->Country(0), candidates);
        std::vector<CScript::SStep> steps;
        // The row is captured by value, since the clicks run after the loop has ended. ui is a
        // member of the fixture, so it needs the named capture to be taken without this.
        for (int row = 0; row < 6; ++row)
            steps.push_back({kHelpGeneralSlot, [&ui = ui, row] { ui.ClickPane(kHelpGeneralSlot, HelpRowPane(row).c_str()); }});
        steps.push_back({kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "BTN_WIZ_NEXT"); }});
        CScript script(ui, std::move(steps));
        EXPECT_EQ(dialog.DoModal(), orvik_plume::IDOK);
        EXPECT_TRUE(script.Done());
        ASSERT_EQ(dialog.GetPositions().size(), c.allowed);
        // Clicks over the limit are dropped and push no earlier one out: of rows 0 to 5 the joint
        // attack keeps 0 to 4 and the defence 0 to 3.
        for (size_t i = 0; i < c.allowed; ++i)
            EXPECT_EQ(dialog.GetPositions()[i], i);
    }
}

// A ticked row shows its mark in the check column, drawn on the screen; an unticked row shows none.
TEST_F(HelpRequestsGl, ATickedRowShowsItsMarkOnTheScreen) {
    const std::vector<SGeneralData*> candidates = ServingGenerals(3);
    ASSERT_GE(candidates.size(), 2u);
    commands::CBattleHelpGeneralDialog dialog(*game, commands::EHelpRequest::Together, game->Country(0), candidates);
    bool tickedMarkShown = false;
    bool untickedMarkShown = true;
    // Both colours stay 0 when the frame or a pane cannot be read, and the check for the ticked
    // mark then fails.
    uint32_t ticked = 0;
    uint32_t unticked = 0;
    CScript script(ui, {
        {kHelpGeneralSlot, [&] { ui.ClickPane(kHelpGeneralSlot, "NLIST_ROW_00"); }},
        {kHelpGeneralSlot, [&] {
             tickedMarkShown = ui.IsPaneVisible(kHelpGeneralSlot, "NLIST_ROW_00_MARK");
             untickedMarkShown = ui.IsPaneVisible(kHelpGeneralSlot, "NLIST_ROW_01_MARK");
             SPaneRect on{};
             SPaneRect off{};
             const std::vector<uint32_t> frame = test_support::ReadPresentedFrame(ui.Screens(), [] {}, 2000);
             // The size test keeps the pixel index in range for a 1280 by 720 frame. Row 1's mark
             // should be hidden, so its check box pane gives the place to look.
             if (frame.size() == size_t{1280} * 720 && ui.Screens().GetPaneRect(kHelpGeneralSlot, "NLIST_ROW_00_MARK", &on) &&
                 ui.Screens().GetPaneRect(kHelpGeneralSlot, "NLIST_ROW_01_CHECK", &off)) {
                 // Takes the pixel at the rectangle's centre: top 40, bottom 60, left 100 and
                 // right 120 give row 50 and column 110, and so index 50 * 1280 + 110 = 64110. The
                 // mask drops the top byte and leaves the three colour bytes.
                 const auto at = [&](const SPaneRect& r) {
                     return frame[static_cast<size_t>((r.top + r.bottom) / 2) * 1280 + static_cast<size_t>((r.left + r.right) / 2)] &
                            0xFFFFFFu;
                 };
                 ticked = at(on);
                 unticked = at(off);
             }
             ui.ClickPane(kHelpGeneralSlot, "BTN_CANCEL");
         }},
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(tickedMarkShown);
    EXPECT_FALSE(untickedMarkShown);
    // The mark's own colour (the layout's ffe0c040, drawn as red 40, green c0, blue e0), where the empty box
    // of the next row is dark.
    constexpr uint32_t kDrawnMark = 0x40c0e0;
    EXPECT_TRUE(test_support::ColourNear(ticked, kDrawnMark, 24)) << std::hex << ticked;
    EXPECT_FALSE(test_support::ColourNear(unticked, kDrawnMark, 24)) << std::hex << unticked;
}

}  // namespace
