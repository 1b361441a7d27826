// The overlay's small menu as a user meets it: four entries (the first offering fast mode) on the command
// and wandering views, two on the hex battle; a click performs the entry meant for that view, a right click
// nothing. With no program running, no entry touches anything (the hex battle's entries are tested over a
// battle view beside this).
#include "app/program/MainLoop.h"
#include "app/util/AppTypes.h"
#include "editor/EditorScreenFixture.h"
#include "orvik_plume/CCommonYesNoSafeDialog.h"
#include "orvik_plume/CUserException.h"
#include "twitter/CBattleLeaveQuestions.h"
#include "twitter/CProgramTwitterServices.h"
#include "twitter/TweetMenuEntries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TweetMenuGl : public editor_test::EditorScreenFixture {
protected:
    static constexpr int32_t kMenuSlot = 129;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartScreens());
        for (int32_t line : {2582, 1731, 1732, 1733, 6})
            ui.messages[line] = "m" + std::to_string(line);
        services = std::make_unique<CProgramTwitterServices>(ui.Screens(), CProgramTwitterServices::SessionFactory());
        services->SetMenuPerformer([this](ETweetMenuAction action) { performed.push_back(action); });
    }
    void TearDown() override {
        ui.onFrame = nullptr;
        services.reset();
        StopScreens();
    }
    // Runs the menu for the view kind; once it shows, its labels are read and the pane clicked (right
    // click when asked).
    ETweetMenuAction RunAndClick(int viewKind, const char* pane, bool right = false) {
        labels.clear();
        bool clicked = false;
        ui.onFrame = [&, pane, right](int frame) {
            if (frame > 900) {
                ADD_FAILURE() << "the menu never took the click";
                orvik_plume::ThrowUserException();
            }
            if (clicked || ui.InputPending() || frame % 20 != 0 || !ui.IsLayoutVisible(kMenuSlot))
                return;
            for (const char* button : {"BTN_MENU_even_001", "BTN_MENU_even_002", "BTN_MENU_even_003", "BTN_MENU_even_004"})
                labels.push_back(ui.IsPaneVisible(kMenuSlot, button)
                                     ? ui.PaneText(kMenuSlot, (std::string(button) + "_TXT").c_str())
                                     : std::string("-"));
            int32_t x = 0, y = 0;
            clicked = ui.PaneCentre(kMenuSlot, pane, &x, &y);
            ui.ClickAt(x, y, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
        };
        const ETweetMenuAction action = services->RunMenu(viewKind);
        ui.onFrame = nullptr;
        return action;
    }

    std::unique_ptr<CProgramTwitterServices> services;
    std::vector<ETweetMenuAction> performed;
    std::vector<std::string> labels;
};

TEST_F(TweetMenuGl, EachEntryPerformsWhatItsViewMeans) {
    using A = ETweetMenuAction;
    const std::vector<std::string> four{"m2582", "m1731", "m1732", "m1733"};
    const std::vector<std::string> two{"-", "m1731", "m1733", "-"};
    struct Case {
        int viewKind;
        const char* pane;
        A action;
        const std::vector<std::string>& labels;
    } cases[] = {
        {kTweetViewCommand, "BTN_MENU_even_001", A::kToggleFastMode, four},
        {kTweetViewCommand, "BTN_MENU_even_002", A::kBackToTitle, four},
        {kTweetViewCommand, "BTN_MENU_even_003", A::kExitWithDelegation, four},
        {kTweetViewCommand, "BTN_MENU_even_004", A::kAppExit, four},
        {kTweetViewWander, "BTN_MENU_even_003", A::kDelegateToComputer, four},
        {kTweetViewWander, "BTN_MENU_even_004", A::kWanderQuit, four},
        {kTweetViewHexBattle, "BTN_MENU_even_002", A::kBattleReturnToTitle, two},
        {kTweetViewHexBattle, "BTN_MENU_even_003", A::kBattleQuit, two},
    };
    for (const Case& c : cases) {
        performed.clear();
        EXPECT_EQ(RunAndClick(c.viewKind, c.pane), c.action) << c.viewKind << " " << c.pane;
        EXPECT_EQ(performed, std::vector<A>{c.action}) << c.viewKind << " " << c.pane;
        EXPECT_EQ(labels, c.labels) << c.viewKind << " " << c.pane;
        EXPECT_FALSE(ui.IsLayoutVisible(kMenuSlot));
    }
}

TEST_F(TweetMenuGl, ARightClickLeavesTheMenuWithoutAnEntry) {
    EXPECT_EQ(RunAndClick(kTweetViewCommand, "BTN_MENU_even_002", true), ETweetMenuAction::kNone);
    EXPECT_TRUE(performed.empty());
}

TEST_F(TweetMenuGl, WithoutARunningProgramNoEntryDoesAnything) {
    // The real performer finds no current view: every action passes without touching the screens, and the
    // battle's questions find no battle view to ask on (asking would wait for an answer no one gives).
    EXPECT_EQ(CBattleLeaveQuestions::CurrentBattleView(), nullptr);
    CBattleLeaveQuestions battle;
    for (ETweetMenuAction action :
         {ETweetMenuAction::kToggleFastMode, ETweetMenuAction::kBackToTitle, ETweetMenuAction::kExitWithDelegation,
          ETweetMenuAction::kAppExit, ETweetMenuAction::kDelegateToComputer, ETweetMenuAction::kWanderQuit,
          ETweetMenuAction::kBattleReturnToTitle, ETweetMenuAction::kBattleQuit})
        PerformTweetMenuAction(action, battle);
    EXPECT_FALSE(IsFastMode());
}

}  // namespace
