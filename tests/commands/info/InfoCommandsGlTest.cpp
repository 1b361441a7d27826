// The information commands opened from the command view on the demo world, clicked as a user does.
#include "app/screen/LayoutSlots.h"
#include "commands/info/InfoCommands.h"
#include "commands/view/COrvikView.h"
#include "commands/view/CommandIds.h"
#include "commands/info/DemoGame.h"
#include "game/GameDataOps.h"
#include "orvik_plume/CUserException.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The name cells of the state list's rows (the row's first cell is the mark cell, then the number).
std::vector<std::string> ListedNames(test_support::UiDriver& ui, int rows) {
    std::vector<std::string> names;
    for (int row = 0; row < rows; ++row) {
        char pane[40];
        std::snprintf(pane, sizeof(pane), "NLIST_ROW_%02d_CELLS_2", row);
        names.push_back(ui.PaneText(LAYOUT_MOVE_KUNI_02, pane));
    }
    return names;
}

TEST(InfoCommandsGl, StateListFromTheCommandViewSortsByTheClickedHeader) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    commands::COrvikView view(*game, ui.Screens());
    std::vector<std::string> before;
    std::vector<std::string> byGold;
    std::vector<std::string> byGoldAgain;
    ui.onFrame = [&](int frame) {
        if (frame == 20) {
            before = ListedNames(ui, 3);
            // Gold: larger first.
            ui.ClickPane(LAYOUT_MOVE_KUNI_02, "NLIST_HEAD_02");
        }
        if (frame == 30) {
            byGold = ListedNames(ui, 3);
            ui.ClickPane(LAYOUT_MOVE_KUNI_02, "NLIST_HEAD_02");
        }
        if (frame == 40) {
            byGoldAgain = ListedNames(ui, 3);
            ui.ClickPane(LAYOUT_MOVE_KUNI_02, "BTN_WIZ_BACK");
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    view.RunCommand(commands::ID_CMD_STATE_LIST);
    // The ruler's own three states, by number, then by gold (Corveth 1774, Dellmoor 1637, Halvane 1500), then
    // the other way round.
    EXPECT_EQ(before, (std::vector<std::string>{"Halvane", "Dellmoor", "Corveth"}));
    EXPECT_EQ(byGold, (std::vector<std::string>{"Corveth", "Dellmoor", "Halvane"}));
    EXPECT_EQ(byGoldAgain, (std::vector<std::string>{"Halvane", "Dellmoor", "Corveth"}));
    // Back reopens the information menu on the next frame.
    ASSERT_TRUE(view.Dispatcher().HasPendingSubMenu());
    EXPECT_EQ(view.Dispatcher().TakePendingSubMenu(), LAYOUT_MAINCOMMAND_NEW_INFO);
}

TEST(InfoCommandsGl, OtherStatesFinishAtOnceOnAKnownForeignStateWithoutSpendingAnAction) {
    infotest::ScopedGameHeap heap;
    test_support::UiDriver ui;
    ASSERT_TRUE(ui.Started()) << ui.Error();
    auto game = infotest::MakeDemoGame();
    ASSERT_NE(game, nullptr);
    // Galdin (6) is foreign and already known.
    RememberKnownCountry(*game, 6);
    commands::COrvikView view(*game, ui.Screens());
    std::string foreignRow;
    ui.onFrame = [&](int frame) {
        // All 41 states by number: the seventh row is Galdin.
        if (frame == 20) {
            foreignRow = ui.PaneText(LAYOUT_MOVE_KUNI_02, "NLIST_ROW_06_CELLS_2");
            ui.ClickPane(LAYOUT_MOVE_KUNI_02, "NLIST_ROW_06");
        }
        if (frame > 300)
            orvik_plume::ThrowUserException();
    };
    view.RunCommand(commands::ID_CMD_OTHER_STATES);
    EXPECT_EQ(foreignRow, "Galdin");
    EXPECT_TRUE(IsCountryKnown(*game, 6));
    for (SGeneralData* g = game->Country(0)->governor; g != nullptr; g = g->next)
        EXPECT_FALSE(HasGeneralActed(g));
    EXPECT_FALSE(game->modified);
    // A foreign state was looked at: the other-states menu reopens.
    EXPECT_EQ(view.Dispatcher().TakePendingSubMenu(), LAYOUT_MAINCOMMAND_NEW_OTHER);
}

}  // namespace
