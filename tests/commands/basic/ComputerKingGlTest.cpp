// Handing rulers to the computer on the demo world: the ruler choice (its ticks, "all", Next enabled only
// when the ticks changed) and the exit-with-delegation command run from the command view, answered as a
// user does.
#include "commands/basic/CComputerKingDialog.h"
#include "commands/basic/ExitWithDelegation.h"
#include "commands/domestic/DomesticWorld.h"
#include "commands/view/CommandIds.h"
#include "e2e/FramePng.h"
#include "app/PresentedFrame.h"
#include "game/CountryTurn.h"
#include "game/GameDataOps.h"
#include "game/WorkingLists.h"
#include "orvik_plume/CDlgItemBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using domestictest::DomesticWorld;
using commands::CComputerKingDialog;
constexpr int32_t kKingSlot = CComputerKingDialog::kSlot;

// The present rulers in list order (number order), as the dialog lists them.
std::vector<uint8_t> PresentRulers(CRunningGame& game) {
    std::vector<uint8_t> numbers;
    const int count = CollectInfluences(game, true, true);
    for (int i = 0; i < count; ++i)
        numbers.push_back(game.IndexOf(game.lists.influences[i]));
    return numbers;
}

bool NextEnabled(CComputerKingDialog& dialog) {
    const orvik_plume::CDlgItemBase* next = dialog.GetDlgItem(CComputerKingDialog::kNextId);
    return next != nullptr && next->IsWindowEnabled();
}

TEST(ComputerKingGl, NextFollowsWhetherTheTicksDifferFromTheHumanSetAndAllTicksEveryRow) {
    DomesticWorld world;
    ASSERT_TRUE(world.Ready()) << world.ui.Error();
    CRunningGame& game = *world.game;
    const std::vector<uint8_t> present = PresentRulers(game);
    ASSERT_GE(present.size(), 3u);
    ASSERT_EQ(present[0], 0);  // the human's ruler heads the list
    CComputerKingDialog dialog(game);
    std::vector<bool> nextSeen;
    std::string allText;
    std::string allTextAfter;
    uint32_t allMark = 0;
    int32_t ticksAfterAll = -1;
    const auto noteNext = [&] { nextSeen.push_back(NextEnabled(dialog)); };
    world.WhenShown(kKingSlot, [&] {
        EXPECT_TRUE(dialog.List().GetItemState(0, orvik_plume::kListStateSelected) != 0) << "the human's row starts ticked";
        EXPECT_EQ(dialog.List().GetSelectedCount(), 1);
        noteNext();
        world.ui.ClickPane(kKingSlot, "NLIST_ROW_01");
    });
    world.WhenShown(kKingSlot, [&] {
        noteNext();
        world.ui.ClickPane(kKingSlot, "NLIST_ROW_01");  // back to the set it opened with
    });
    world.WhenShown(kKingSlot, [&] {
        noteNext();
        world.ui.ClickPane(kKingSlot, "BTN_ALL");
    });
    world.WhenShown(kKingSlot, [&] {
        noteNext();
        ticksAfterAll = dialog.List().GetSelectedCount();
        allText = world.ui.PaneText(kKingSlot, "BTN_ALL_TXT");
        allMark = world.ui.PaneTexture(kKingSlot, "ALL_MRK");
        if (std::getenv("KV_SCREEN_PNG_DIR") != nullptr)
            test_support::WriteFramePng("computer_king_all", test_support::ReadPresentedFrame(world.ui.Screens(), [] {}, 2000),
                                        1280, 720);
        world.ui.ClickPane(kKingSlot, "BTN_ALL");
    });
    world.WhenShown(kKingSlot, [&] {
        allTextAfter = world.ui.PaneText(kKingSlot, "BTN_ALL_TXT");
        EXPECT_EQ(dialog.List().GetSelectedCount(), 0);
        noteNext();
        world.ui.ClickPane(kKingSlot, "BTN_WIZ_NEXT");
    });
    int32_t result = 0;
    ASSERT_TRUE(world.RunScript([&] { result = dialog.DoModal(); }));
    EXPECT_EQ(result, orvik_plume::IDOK);
    EXPECT_EQ(nextSeen, (std::vector<bool>{false, true, false, true, true}));
    EXPECT_EQ(ticksAfterAll, static_cast<int32_t>(present.size()));
    EXPECT_EQ(allText, DomesticWorld::Line(CComputerKingDialog::kNoneLine));
    EXPECT_EQ(allMark, CComputerKingDialog::kAllPicture);
    EXPECT_EQ(allTextAfter, DomesticWorld::Line(CComputerKingDialog::kAllLine));
    // Nobody chosen: the current ruler is not among them.
    EXPECT_EQ(dialog.SelectedCount(), 0);
    EXPECT_FALSE(dialog.CurrentChosen());
    for (bool chosen : dialog.Chosen())
        EXPECT_FALSE(chosen);
}

// The command from the command view, each way out: what the human plays afterwards, the notice, whether the
// current country's turn ended and which panels show.
struct HandOverCase {
    const char* name;
    std::vector<const char*> clicks;  // on the ruler choice, before its last button
    const char* finalButton;
    bool confirm;
    // Expected human flags of the first two present rulers.
    uint8_t firstFlag;
    uint8_t secondFlag;
    bool noticed;
    bool turnEnded;
    bool menuShown;
};

TEST(ComputerKingGl, ExitWithDelegationRewritesWhoThePlayerPlays) {
    const HandOverCase cases[] = {
        {"cancelled", {"NLIST_ROW_01"}, "BTN_CANCEL", false, 1, 0, false, false, true},
        {"answered no", {"NLIST_ROW_01"}, "BTN_WIZ_NEXT", false, 1, 0, false, false, true},
        {"a second ruler played", {"NLIST_ROW_01"}, "BTN_WIZ_NEXT", true, 1, 2, true, false, true},
        {"only the second ruler", {"NLIST_ROW_00", "NLIST_ROW_01"}, "BTN_WIZ_NEXT", true, 0, 1, true, true, true},
        {"nobody: a watched game", {"NLIST_ROW_00"}, "BTN_WIZ_NEXT", true, 0, 0, true, true, false},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        DomesticWorld world;
        ASSERT_TRUE(world.Ready()) << world.ui.Error();
        CRunningGame& game = *world.game;
        const std::vector<uint8_t> present = PresentRulers(game);
        ASSERT_GE(present.size(), 2u);
        SCountryData& home = world.Home();
        home.countryFlags &= static_cast<uint8_t>(~COUNTRY_FLAG_ACTED);
        world.game->commandPhase = true;
        world.ui.Screens().SetShowRules(
            {[&] { return world.game->commandPhase; }, [&] { return IsAllComputerGame(*world.game); }});
        // The command view as the turn shows it: the menu, the full country panel and the message line.
        for (int32_t slot : {LAYOUT_MAINCOMMAND_NEW, LAYOUT_MAININFO_CITY_01, LAYOUT_MAININFO_MSG_LINE_01})
            world.ui.Screens().ShowLayout(slot, true, false);
        for (const char* pane : c.clicks)
            world.ClickWhenShown(kKingSlot, pane);
        world.ClickWhenShown(kKingSlot, c.finalButton);
        if (std::string(c.finalButton) == "BTN_WIZ_NEXT")
            world.Answer(c.confirm);
        ASSERT_TRUE(world.Run(commands::ID_CMD_EXIT_WITH_DELEGATION));
        EXPECT_EQ(game.turn.humanFlags[present[0]], c.firstFlag);
        EXPECT_EQ(game.turn.humanFlags[present[1]], c.secondFlag);
        for (size_t i = 2; i < present.size(); ++i)
            EXPECT_EQ(game.turn.humanFlags[present[i]], 0) << "ruler " << int(present[i]);
        EXPECT_EQ(world.LastNotice() == DomesticWorld::Line(618), c.noticed);
        EXPECT_EQ((home.countryFlags & COUNTRY_FLAG_ACTED) != 0, c.turnEnded);
        EXPECT_EQ(world.ui.IsLayoutVisible(LAYOUT_MAINCOMMAND_NEW), c.menuShown);
        EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_MSG_LINE_01));
        EXPECT_FALSE(world.ui.IsLayoutVisible(kKingSlot));
        if (!c.menuShown) {
            EXPECT_TRUE(IsAllComputerGame(game));
            EXPECT_TRUE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_02));
            EXPECT_FALSE(world.ui.IsLayoutVisible(LAYOUT_MAININFO_CITY_01));
        }
    }
}

}  // namespace
