// A wandering ruler handed to the computer from the wander view's system menu, clicked as a user does: the
// ruler choice lists the wanderer ticked; unticked and confirmed, nobody is the human's any more and his turn
// ends.
#include "app/screen/CScreenManager.h"
#include "app/screen/LayoutSlots.h"
#include "commands/basic/AbandonCommand.h"
#include "commands/basic/BasicCommands.h"
#include "commands/basic/CComputerKingDialog.h"
#include "commands/info/DemoGame.h"
#include "commands/wander/CWanderView.h"
#include "commands/wander/UiSteps.h"
#include "game/CRecordingPresenter.h"
#include "game/GameDataOps.h"
#include "game/IFramePump.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"

#include <gtest/gtest.h>

namespace {

// A pump turns each frame or wait the game asks for into a frame of the test's UI driver, and
// scripted clicks play the human. A first script abandons the home country, which makes the ruler
// a wanderer; a second takes the wander view from its command menu to the confirmed hand-over. The
// pump must know the view before the view is entered and drop it before the view is left.
constexpr int32_t kHandOverQuestion = CCommonYesNoSafeDialog::kSlot;
constexpr int32_t kHandOverRulerChoice = commands::CComputerKingDialog::kSlot;

class CHandOverPump : public IFramePump {
public:
    explicit CHandOverPump(test_support::UiDriver& ui) : m_ui(ui) {}
    void PumpFrame() override {
        m_ui.Frame();
        if (view != nullptr)
            view->OnFrame();
    }
    // Advances the driver by the whole wait but pumps a single frame, so the view's OnFrame runs
    // once per call, however long the wait.
    void WaitMilliseconds(uint32_t ms) override {
        m_ui.Advance(ms);
        PumpFrame();
    }
    // Not owned; null while no view is running, as during the abandon command, when only the UI
    // gets frames.
    CBaseView* view = nullptr;

private:
    test_support::UiDriver& m_ui;
};

TEST(WanderHandOverGl, TheWandererHandedToTheComputerEndsHisTurnAndLeavesAWatchedGame) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    std::unique_ptr<CRunningGame> game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    CRecordingPresenter presenter;
    CHandOverPump pump(ui);
    game->SetPorts({.pump = &pump, .presenter = &presenter});
    ui.Screens().SetShowRules({[&] { return game->commandPhase; }, [&] { return IsAllComputerGame(*game); }});
    SInfluenceData* influence = game->turn.currentInfluence;
    SCountryData* home = game->turn.currentCountry;
    commands::SCommandContext context{*game, ui.Screens()};
    {
        wandertest::CUiSteps steps(ui, {{kHandOverQuestion, "BTN_YES"}, {kHandOverQuestion, "BTN_YES"}});
        steps.Install();
        commands::OnAbandon(context);
        ASSERT_TRUE(steps.Finished());
    }
    // Without these two checks the final ones could pass on a ruler who was never human or never
    // wandering.
    ASSERT_TRUE(IsWanderingInfluence(influence));
    ASSERT_TRUE(IsHumanInfluence(*game, influence));

    influence->flags = 0;
    game->turn.currentCountry = home;
    commands::CWanderView view(*game, ui.Screens());
    pump.view = &view;
    view.OnActivateView(true);
    view.OnAfterEnterView();
    bool wandererTicked = false;
    bool turnEnded = false;
    {
        // The row's callback records the mark while the ruler is still chosen; the click then
        // clears it, leaving an empty choice to confirm.
        wandertest::CUiSteps steps(
            ui, {{LAYOUT_WANDER_COMMAND, "BTN_KINOU", true},
                 {LAYOUT_MAINCOMMAND_NEW_WANDER_MISC, "BTN_EXIT_WITHCOMMISSION"},
                 {kHandOverRulerChoice, "NLIST_ROW_00", true,
                  [&] { wandererTicked = ui.IsPaneVisible(kHandOverRulerChoice, "NLIST_ROW_00_MARK"); }},
                 {kHandOverRulerChoice, "BTN_WIZ_NEXT"},
                 {kHandOverQuestion, "BTN_YES"}});
        steps.Install();
        // The turn must end by itself once confirmed; a turn left open runs the script out of frames.
        try {
            view.RunTurn();
            // Reached only when RunTurn returns; a CUserException skips it, so an unfinished turn
            // fails the check below and the cleanup still runs.
            turnEnded = true;
        } catch (orvik_plume::CUserException*) {
        }
        EXPECT_TRUE(steps.Finished());
    }
    ui.onFrame = nullptr;
    pump.view = nullptr;
    view.OnActivateView(false);
    EXPECT_TRUE(wandererTicked);
    EXPECT_TRUE(turnEnded);
    EXPECT_FALSE(IsHumanInfluence(*game, influence));
    EXPECT_TRUE(IsAllComputerGame(*game));
    EXPECT_TRUE(IsWanderingInfluence(influence)) << "the computer plays the wanderer on";
}

}  // namespace
